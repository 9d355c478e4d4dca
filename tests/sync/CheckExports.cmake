# Checks the dynamic symbols of the deliverables: the shared library exports the
# synchronisation classes, the flag and the OpenGL toolkit; a module exports at most its entry
# points, imports no synchronisation class (it uses its own copies) and of the toolkit only
# the colour constants.
# Arguments: -DNM=<nm> -DSHARED_LIB=<path> -DMODULES=<path>|<path>|...
function(dynamic_symbols out file)
  execute_process(COMMAND ${NM} -D -C ${ARGN} ${file} OUTPUT_VARIABLE text RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${NM} failed on ${file}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

dynamic_symbols(shared ${SHARED_LIB} --defined-only)
foreach(required
    "KRV6_AE::XSyncObj::LockWaitMilliSec(int)" "KRV6_AE::XSyncMutex::XSyncMutex()"
    "KRV6_AE::XSyncMutex::Unlock()" "KRV6_AE::XSyncEvent::WaitForEvent(int)"
    "KRV6_AE::XSyncThread::StartThread()" "KRV6_AE::XSyncThreadTask(void*)"
    "KRV6_AE::StLock::StLock(KRV6_AE::XSyncObj&, int)" "KRV6_AE::StaticList::Decrement()"
    "typeinfo for KRV6_AE::XSyncThread" "gBlockAllEventsNotNeededForNestedRender"
    "OGL_KRV6_AE::Color::Transparent" "CreateHiddenWindow()" "SelectHiddenWindow()" "DestroyHiddenWindow()"
    "OGL_KRV6_AE::Shared::ThreadQueue()" "OGL_KRV6_AE::Shared::LastRequestSucceeded()"
    "OGL_KRV6_AE::Thread::Execute(bool (*)(void*), void*)" "OGL_KRV6_AE::SharedCleaner::Finalize()"
    "OGL_KRV6_AE::sSharedCleaner" "OGL_KRV6_AE::Resource::FinalizeAll()" "OGL_KRV6_AE::sAnchor"
    "OGL_KRV6_AE::MemoryPool::Empty()" "typeinfo for OGL_KRV6_AE::OpenGLError"
    "OGL_KRV6_AE::String::RemoveLastSubDir()" "OGL_KRV6_AE::m33f::to_closest_euler"
    "OGL_KRV6_AE::clamp_deg(float&)" "OGL_KRV6_AE::HardwareInfoString[abi:cxx11]()"
    "OGL_KRV6_AE::CalculateTextureSize(int, int, unsigned int)" "OGL_KRV6_AE::IsValid(XIImage const*)")
  string(FIND "${shared}" "${required}" at)
  if(at EQUAL -1)
    message(SEND_ERROR "${SHARED_LIB} does not export ${required}")
  endif()
endforeach()

string(REPLACE "|" ";" modules "${MODULES}")
foreach(module IN LISTS modules)
  dynamic_symbols(defined ${module} --defined-only)
  string(REGEX MATCHALL "[^\n]+" lines "${defined}")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^.* " "" name "${line}")
    if(NOT name MATCHES "^(AEMultifilterEntry|AEmain|main)$")
      message(SEND_ERROR "${module} exports ${name}")
    endif()
  endforeach()
  dynamic_symbols(imported ${module} --undefined-only)
  # OGL_KRV6_AE:: (the shared colour constants) is another namespace.
  if(imported MATCHES "(^|[^A-Za-z_])KRV6_AE::")
    message(SEND_ERROR "${module} imports synchronisation classes:\n${imported}")
  endif()
  # Of the OpenGL toolkit the modules read only the colour constants.
  string(REGEX MATCHALL "[^\n]*(OGL_KRV6_AE::|HiddenWindow)[^\n]*" toolkit "${imported}")
  foreach(line IN LISTS toolkit)
    if(NOT line MATCHES "OGL_KRV6_AE::Color::Transparent$")
      message(SEND_ERROR "${module} imports the OpenGL toolkit: ${line}")
    endif()
  endforeach()
endforeach()
