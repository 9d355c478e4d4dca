/*
 * Pins down the exact texts of the GL exception classes and the results of the String operations,
 * including null, empty and out-of-range arguments. The error tests also check that each exception
 * object keeps its own text, both beside later exceptions and across threads. The last test covers
 * the directory functions and the debug writers; it changes the base directory, which outlives a
 * single call, and sets it back to empty.
 */
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>

#include "gl/runtime/DebugWriters.h"
#include "gl/runtime/Errors.h"
#include "gl/runtime/String.h"

using namespace OGL_KRV6_AE;

// Code 0 gives an empty text even when a file is named. Otherwise the file and line follow on a
// line of their own, and only if the file is not null.
TEST(GLErrors, TextsOfTheErrorClasses) {
  EXPECT_STREQ(OpenGLError(0, nullptr, 0).what(), "");
  EXPECT_STREQ(OpenGLError(0, "a.cpp", 3).what(), "");
  // Taken from GLU instead of written out, so the test does not depend on the wording of the
  // installed library.
  const std::string glu = reinterpret_cast<const char*>(gluErrorString(1280));
  EXPECT_EQ(std::string(OpenGLError(1280, "a.cpp", 12).what()), "OpenGL error:\n" + glu + "\na.cpp: 12");
  EXPECT_EQ(std::string(OpenGLError(1280, nullptr, 12).what()), "OpenGL error:\n" + glu);
  // A code without a known text still reports its place, and a negative line number is printed as
  // it is.
  EXPECT_STREQ(OpenGLError(0x7777, "b.cpp", -4).what(), "Unknown OpenGL error.\nb.cpp: -4");
  EXPECT_STREQ(FramebufferError(36054, nullptr, 0).what(), "GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT_EXT");
  EXPECT_STREQ(FramebufferError(36053, "f.cpp", 9).what(), "GL_FRAMEBUFFER_COMPLETE_EXT\nf.cpp: 9");
  EXPECT_STREQ(FramebufferError(1, nullptr, 0).what(), "GL_FRAMEBUFFER Unknow error");
  EXPECT_STREQ(FramebufferError(36264, nullptr, 0).what(), "GL_FRAMEBUFFER_INCOMPLETE_LAYER_TARGETS");
  EXPECT_STREQ(OffscreenUnsupported().what(),
               "Offscreen rendering is not supported.\nConsider upgrading graphics card or driver.");
  EXPECT_STREQ(Unsupported().what(),
               "Required feature of graphic card is not supported.\nConsider upgrading graphics card or driver.");
  static const char kMessage[] = "name error.";
  EXPECT_STREQ(Error(kMessage).what(), kMessage);
  EXPECT_STREQ(Error(nullptr).what(), "");
  // Each class stands directly on std::exception.
  static_assert(!std::is_base_of_v<Error, OpenGLError> && !std::is_base_of_v<OpenGLError, FramebufferError>);
}

TEST(GLErrors, EachExceptionKeepsItsOwnText) {
  // Longer than the limit, so only the first 4095 characters are kept.
  const std::string longText(5000, 'x');
  const OpenGLDebug cut(longText.c_str());
  EXPECT_EQ(std::string(cut.what()), std::string(4095, 'x'));
  // A later, shorter text does not change the first one's, and shows nothing of it.
  const OpenGLDebug shorter("short");
  EXPECT_STREQ(shorter.what(), "short");
  EXPECT_EQ(std::string(cut.what()).size(), 4095u);
  const OpenGLError first(1280, "one.cpp", 1);
  const FramebufferError second(36061, "two.cpp", 2);
  EXPECT_NE(std::string(first.what()).find("one.cpp: 1"), std::string::npos);
  EXPECT_STREQ(second.what(), "GL_FRAMEBUFFER_UNSUPPORTED_EXT\ntwo.cpp: 2");
  EXPECT_STREQ(OpenGLDebug(nullptr).what(), "");
}

// With a buffer shared between exceptions, one thread's file name could turn up in the other's
// text. Many rounds on both threads make such an overlap likely to show.
TEST(GLErrors, ExceptionsComposedOnTwoThreadsKeepTheirTexts) {
  std::string a, b;
  auto compose = [](const char* file, int line, std::string& out) {
    for (int i = 0; i < 2000; ++i) {
      const OpenGLError e(1281, file, line);
      const OpenGLDebug d(file);
      // Read only after the second exception exists, so each round also checks that composing d
      // leaves the text of e alone.
      const std::string text = e.what();
      if (text.find(file) == std::string::npos || std::string(d.what()) != file) {
        out = "mixed: " + text;
        return;
      }
    }
    out = "kept";
  };
  // std::thread copies its arguments, so the result strings need std::ref. They are read only
  // after both joins.
  std::thread one(compose, "first.cpp", 1, std::ref(a));
  std::thread two(compose, "second.cpp", 2, std::ref(b));
  one.join();
  two.join();
  EXPECT_EQ(a, "kept");
  EXPECT_EQ(b, "kept");
}

TEST(GLString, OperationsOfTheTable) {
  // Replaced text is not searched again: each of the three letters is doubled once, giving nine
  // characters.
  EXPECT_STREQ(String("banana").Replace("a", "aa"), "baanaanaa");
  // An empty search text matches nowhere, and a null replacement, as in the next check, deletes
  // the matches.
  EXPECT_STREQ(String("banana").Replace("", "x"), "banana");
  EXPECT_STREQ(String("banana").Replace("an", nullptr), "ba");
  // With a character as replacement, the first argument is a set of characters, not a sequence.
  EXPECT_STREQ(String("a-b_c").Replace("-_", '.'), "a.b.c");
  EXPECT_TRUE(String("x").EndsWith("x"));
  // An empty suffix does not count as a match, unlike in the standard library.
  EXPECT_FALSE(String("x").EndsWith(""));
  EXPECT_FALSE(String("x").EndsWith(nullptr));
  EXPECT_FALSE(String("x").EndsWith("xx"));
  EXPECT_TRUE(String("file.TIF").EndsWith(".TIF"));
  String name("name");
  EXPECT_STREQ(name.RemoveExtension(), "");
  EXPECT_STREQ(String("name.TIF").Extension(), "tif");
  // Without a dot the whole name is returned, in lower case as well.
  EXPECT_STREQ(String("NAME").Extension(), "name");
  // FileName does not split at the slash here, only at the colon below, whereas Path does cut
  // after a slash.
  EXPECT_STREQ(String("dir/file").FileName(), "dir/file");
  EXPECT_STREQ(String("vol:dir:file").FileName(), "file");
  EXPECT_STREQ(String("dir/file").Path(), "dir/");
  EXPECT_STREQ(String("file").Path(), "");
  String ext("a/b.txt");
  EXPECT_STREQ(ext.ReplaceFileExtension("png"), "a/b.png");
  // The previous call changed the String in place, so this one replaces png. The leading dot is
  // optional.
  EXPECT_STREQ(ext.ReplaceFileExtension(".jpg"), "a/b.jpg");
  // The result counts from the start of the text, not from the start position; a start past the
  // end finds nothing.
  EXPECT_EQ(String("abcabc").Find('b', 2), 4);
  EXPECT_EQ(String("abcabc").Find('b', 99), -1);
  EXPECT_EQ(String("abcabc").FindFirst('c'), 2);
  EXPECT_EQ(String("abcabc").ReverseFind('a'), 3);
  EXPECT_EQ(String("abc").ReverseFind('z'), -1);
  EXPECT_STREQ(String("abc").Left(2), "ab");
  EXPECT_STREQ(String("abc").Left(-1), "");
  EXPECT_STREQ(String("abc").Left(10), "abc");
  EXPECT_STREQ(String("abcdef").Mid(2, 3), "cde");
  // A start equal to the length is allowed and gives an empty text; one further throws.
  EXPECT_STREQ(String("abc").Mid(3, 3), "");
  EXPECT_THROW(String("abc").Mid(4, 1), std::out_of_range);
  EXPECT_TRUE(String("abc").Contains("bc"));
  EXPECT_FALSE(String().Contains(""));
  EXPECT_FALSE(String("abc").Contains(nullptr));
  EXPECT_TRUE(String("bc").IsContainedIn("abcd"));
  EXPECT_FALSE(String("bc").IsContainedIn(""));
  String mixed("MiXed");
  EXPECT_STREQ(mixed.MakeUpper(), "MIXED");
  EXPECT_STREQ(mixed.MakeLower(), "mixed");
  EXPECT_EQ(String("%d-%s", 7, "x").GetLength(), 3);
  const char* noFormat = nullptr;
  EXPECT_STREQ(String(noFormat), "");
  String formatted("keep");
  // A null format leaves the old text in place, while a real one replaces it.
  EXPECT_STREQ(formatted.Format(nullptr), "keep");
  EXPECT_STREQ(formatted.Format("%05d", 42), "00042");
  EXPECT_EQ(String("%s", std::string(5000, 'y').c_str()).GetLength(), 4095);
  String path("a::b");
  path.FixPath();
  EXPECT_STREQ(path, "a::b");
  // The copy has its own text, so emptying the original must not affect it.
  String copy = path;
  path.Empty();
  EXPECT_STREQ(copy, "a::b");
  EXPECT_EQ(path.GetLength(), 0);
}

TEST(GLString, SubDirectories) {
  String s("a/b/c/file");
  // Returns the directory just before the file name and also takes it, with one separator, out of
  // the String. Colons work like slashes, and without a separator the result is empty and the text
  // unchanged.
  EXPECT_STREQ(s.RemoveLastSubDir(), "c");
  EXPECT_STREQ(s, "a/b/file");
  String plain("file");
  EXPECT_STREQ(plain.RemoveLastSubDir(), "");
  EXPECT_STREQ(plain, "file");
  String colons("vol:dir:sub:file");
  EXPECT_STREQ(colons.RemoveLastSubDir(), "sub");
  EXPECT_STREQ(colons, "vol:dir:file");
  String first("a/b/c");
  EXPECT_STREQ(first.RemoveFirstSubDir(), "a");
  EXPECT_STREQ(first, "b/c");
  String none("abc");
  EXPECT_STREQ(none.RemoveFirstSubDir(), "");
  EXPECT_STREQ(none, "abc");
}

TEST(GLString, DirectoriesAndDebugWriters) {
  // Expects the initial state, so nothing earlier in the process may have set a base directory.
  EXPECT_STREQ(GetStartDir(), "");
  EXPECT_STREQ(GetMasterDirectory(), "");
  EXPECT_STREQ(GetBaseDirectory(), "");
  // The %s must come back unchanged, which shows that the path is not used as a format string.
  SetBaseDirectory("/tmp/100%s");
  EXPECT_STREQ(GetBaseDirectory(), "/tmp/100%s");
  SetBaseDirectory("");
  EXPECT_STREQ(GetBaseDirectory(), "");
  EXPECT_STREQ(GetOGLExtensions(), "");
  char path[] = "/tmp/krv-gl-never-written";
  EXPECT_FALSE(WriteImageToFile(path, nullptr, kAllChannels));
  EXPECT_FALSE(WriteXImageToFile(path, nullptr, kAlphaChannel));
  EXPECT_FALSE(WriteBufferToFile(path, 4, 4, kRedChannel));
  EXPECT_FALSE(WriteBufferToFile(path, kRedChannel));
  // Together with the false results, this shows that the writers create no file. It needs the path
  // not to exist beforehand.
  EXPECT_EQ(std::fopen(path, "r"), nullptr);
}
