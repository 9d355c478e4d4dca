# Checks the dynamic symbols of the deliverables: the shared library exports the
# synchronisation classes and the flag; a module exports at most its entry points and imports
# no synchronisation class (it uses its own copies).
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
    "typeinfo for KRV6_AE::XSyncThread" "gBlockAllEventsNotNeededForNestedRender")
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
endforeach()
