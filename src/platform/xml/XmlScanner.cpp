/*
 * Turns the source's bytes into tokens in layers: Peek and Consume serve single bytes from a
 * refilled buffer, the token readers build on them, and Skip drives those readers over whole
 * subtrees. After a start tag or processing instruction token the rest of the tag must be read
 * before content is asked for again; after a comment, CDATA or document type token,
 * ScanUntilTerminator must run. All layers share one XML_Input_, whose mError keeps the first
 * failure.
 */
#include "platform/xml/XmlScanner.h"

#include <limits>

namespace xmlscan {
namespace {

bool IsWhite(int c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(int c) { return c == '\r' || c == '\n'; }

// Overwrites the buffer from its start, so it may run only once all valid bytes are consumed, as
// Peek ensures. After a read of 0 or less, mEnded keeps the source from being asked again.
bool Refill(XML_Input_* input) {
  if (input->mEnded) return false;
  int32_t got = input->mStream && input->mStream->mRead
                    ? input->mStream->mRead(input->mStream, input->mBuffer, input->mCapacity)
                    : 0;
  if (got <= 0) {
    input->mEnded = true;
    return false;
  }
  // A source that claims more than it was asked for is not trusted beyond the buffer.
  input->mValid = got < input->mCapacity ? got : input->mCapacity;
  input->mPosition = 0;
  return true;
}

// Reads one byte that must be there: -1 after setting error 3 when the input has ended.
int Require(XML_Input_* input) {
  int c = Peek(input);
  if (c < 0) {
    Fail(input, kXmlPrematureEof);
    return -1;
  }
  Consume(input);
  return c;
}

// Stores a line end of one or two bytes, so the text needs room for two: CR LF gives length 2,
// while LF LF gives 1 and leaves the second LF for the next token.
void ReadLineEnd(XML_Input_* input, char* text, size_t* length) {
  int c = Peek(input);
  Consume(input);
  text[(*length)++] = static_cast<char>(c);
  int pair = c == '\r' ? '\n' : '\r';
  if (Peek(input) == pair) {
    Consume(input);
    text[(*length)++] = static_cast<char>(pair);
  }
}

// Reads a name of at most kXmlMaxElementName bytes up to a byte `ends` accepts (not
// consumed) into `name` when given, terminated. False with the error set otherwise.
bool ReadName(XML_Input_* input, char* name, bool (*ends)(int)) {
  size_t n = 0;
  for (;;) {
    int c = Peek(input);
    if (c < 0) {
      Fail(input, kXmlPrematureEof);
      return false;
    }
    // Tested before the limit, so a name of exactly 79 bytes passes and its terminator takes the
    // 80th byte of the buffer.
    if (ends(c)) break;
    if (n == kXmlMaxElementName) {
      Fail(input, kXmlNotWellFormed);
      return false;
    }
    if (name) name[n] = static_cast<char>(c);
    ++n;
    Consume(input);
  }
  if (name) name[n] = '\0';
  return true;
}

Token ReadMarkup(XML_Input_* input, char* name) {
  int c = Peek(input);
  if (c < 0) {
    Fail(input, kXmlPrematureEof);
    return Token::kError;
  }
  // Any other byte is already the first of a start tag's name and must stay unread for ReadName.
  if (c == '/' || c == '?' || c == '!') Consume(input);
  if (c == '/') {
    // The name is not kept: any end tag closes the current element.
    for (;;) {
      c = Require(input);
      if (c < 0) return Token::kError;
      if (c == '>') return Token::kEndTag;
      if (IsWhite(c) || IsLineEnd(c)) {
        Fail(input, kXmlNotWellFormed);
        return Token::kError;
      }
    }
  }
  if (c == '?') {
    // The target name runs to the next white space.
    if (!ReadName(input, nullptr, [](int b) { return IsWhite(b) || IsLineEnd(b); })) return Token::kError;
    return Token::kProcessingInstruction;
  }
  if (c == '!') {
    c = Require(input);
    if (c < 0) return Token::kError;
    // The rest of each opener is taken on trust, not compared.
    int more = 0;
    Token kind;
    if (c == '-') {
      more = 1;
      kind = Token::kComment;
    } else if (c == '[') {
      more = 6;
      kind = Token::kCData;
    } else if (c == 'D') {
      more = 6;
      kind = Token::kDocType;
    } else {
      Fail(input, kXmlNotWellFormed);
      return Token::kError;
    }
    // Passes what is left of the opener after the byte that chose the kind: one '-' for a comment,
    // the 6 bytes CDATA[ for a CDATA section, the 6 bytes OCTYPE for a document type.
    for (int i = 0; i < more; ++i) {
      if (Require(input) < 0) return Token::kError;
    }
    return kind;
  }
  // A start tag: the name runs to white space, a line end, '/' or '>'.
  if (!ReadName(input, name, [](int b) { return IsWhite(b) || IsLineEnd(b) || b == '/' || b == '>'; })) {
    return Token::kError;
  }
  return Token::kStartTag;
}

}  // namespace

int Peek(XML_Input_* input) {
  if (input->mPosition >= input->mValid && !Refill(input)) return -1;
  int c = input->mBuffer[input->mPosition];
  // The position stays on the 0xFF byte, so later calls meet it again and the end is permanent.
  if (c == 0xFF) {
    input->mEnded = true;
    return -1;
  }
  return c;
}

// Valid only after Peek returned a byte, since the buffer is read here without a check. CR LF
// raises mOffset by 2 but mLine by 1; LF LF raises both by 2, because after LF only a CR would
// complete the pair.
void Consume(XML_Input_* input) {
  int c = input->mBuffer[input->mPosition++];
  ++input->mOffset;
  if (c == input->mPendingPairEnd) {
    // The second half of CR LF or LF CR: the same line end.
    input->mPendingPairEnd = -1;
    return;
  }
  if (IsLineEnd(c)) {
    ++input->mLine;
    input->mColumn = 0;
    input->mPendingPairEnd = c == '\r' ? '\n' : '\r';
  } else {
    ++input->mColumn;
    input->mPendingPairEnd = -1;
  }
}

// Because the first error stays, a caller may add a general code after a failure further down: a
// tag cut off by the end of the input keeps 3 even when Skip then passes 1.
int Fail(XML_Input_* input, int code) {
  if (input->mError == kXmlNoError) input->mError = code;
  return input->mError;
}

Token ReadContentToken(XML_Input_* input, char* text, size_t* length, char* name) {
  *length = 0;
  int c = Peek(input);
  // No error is set, since only the caller knows whether elements are still open; Skip turns this
  // into error 3.
  if (c < 0) return Token::kEnd;
  if (IsWhite(c)) {
    while (*length < kXmlReadBufferSize && IsWhite(c = Peek(input))) {
      text[(*length)++] = static_cast<char>(c);
      Consume(input);
    }
    return Token::kWhite;
  }
  if (IsLineEnd(c)) {
    ReadLineEnd(input, text, length);
    return Token::kNewline;
  }
  if (c == '<') {
    Consume(input);
    return ReadMarkup(input, name);
  }
  // Stops at '<', at the end or when the buffer is full, so 5000 letters arrive as kData tokens of
  // 2048, 2048 and 904 bytes. White space and line ends inside the run stay in it; the text is not
  // terminated.
  while (*length < kXmlReadBufferSize && (c = Peek(input)) >= 0 && c != '<') {
    text[(*length)++] = static_cast<char>(c);
    Consume(input);
  }
  return Token::kData;
}

TagToken ReadTagToken(XML_Input_* input) {
  int c = Peek(input);
  if (c < 0) {
    Fail(input, kXmlPrematureEof);
    return TagToken::kError;
  }
  if (c == '/' || c == '?') {
    Consume(input);
    int next = Require(input);
    if (next < 0) return TagToken::kError;
    if (next != '>') {
      Fail(input, kXmlNotWellFormed);
      return TagToken::kError;
    }
    return c == '/' ? TagToken::kEmptyEnd : TagToken::kPIEnd;
  }
  if (c == '>') {
    Consume(input);
    return TagToken::kTagEnd;
  }
  if (IsWhite(c)) {
    while (IsWhite(Peek(input))) Consume(input);
    return TagToken::kWhite;
  }
  if (IsLineEnd(c)) {
    char ignored[2];
    size_t length = 0;
    ReadLineEnd(input, ignored, &length);
    return TagToken::kNewline;
  }
  return TagToken::kAttribute;
}

int ReadAttribute(XML_Input_* input, XML_Attr_* record) {
  // The name is everything up to '=', spaces included; a missing '=' is caught by the name
  // limit instead of running on through the rest of the document.
  size_t n = 0;
  for (;;) {
    int c = Require(input);
    if (c < 0) return input->mError;
    if (c == '=') break;
    if (n == kXmlMaxAttributeName) return Fail(input, kXmlNotWellFormed);
    record->mName[n++] = static_cast<char>(c);
  }
  record->mName[n] = '\0';
  int quote = Require(input);
  if (quote < 0) return input->mError;
  if (quote != '"' && quote != '\'') return Fail(input, kXmlNotWellFormed);
  n = 0;
  for (;;) {
    int c = Require(input);
    if (c < 0) return input->mError;
    if (c == quote) break;
    if (n == kXmlMaxAttributeValue) return Fail(input, kXmlNotWellFormed);
    record->mValue[n++] = static_cast<char>(c);
  }
  record->mValue[n] = '\0';
  return kXmlNoError;
}

TagToken ReadTagBody(XML_Input_* input, TakeRecord take, void* context) {
  for (;;) {
    TagToken token = ReadTagToken(input);
    switch (token) {
      case TagToken::kWhite:
        break;
      case TagToken::kAttribute: {
        XML_Attr_* record = take(context);
        if (!record) {
          Fail(input, kXmlNotWellFormed);
          return TagToken::kError;
        }
        if (ReadAttribute(input, record) != kXmlNoError) return TagToken::kError;
        break;
      }
      case TagToken::kEmptyEnd:
      case TagToken::kTagEnd:
      case TagToken::kPIEnd:
      case TagToken::kError:
        return token;
      case TagToken::kNewline:
        Fail(input, kXmlNotWellFormed);
        return TagToken::kError;
    }
  }
}

namespace {

// Gives the same record each time, so a skipped tag may have any number of attributes, each
// overwriting the last, without drawing on the free list.
XML_Attr_* TakeScratch(void* input) { return static_cast<XML_Input_*>(input)->mScratch; }

}  // namespace

int SkipProcessingInstruction(XML_Input_* input) {
  TagToken closer = ReadTagBody(input, TakeScratch, input);
  if (closer == TagToken::kPIEnd || closer == TagToken::kError) return input->mError;
  return Fail(input, kXmlNotWellFormed);
}

// Holds marks back until the next byte shows whether they end the text. With '-' and 2, the input
// a---> holds three marks, releases one and delivers a- before the closing empty call; in a-b the
// mark is released ahead of b.
int ScanUntilTerminator(XML_Input_* input, char mark, int count, const PieceSink& sink) {
  char piece[kXmlReadBufferSize];
  size_t length = 0;
  auto flush = [&](size_t n) {
    int result = kXmlNoError;
    if (sink.mCallback) result = sink.mCallback(input, piece, n, sink.mEntry, sink.mContext);
    length = 0;
    return result == kXmlNoError ? kXmlNoError : Fail(input, result);
  };
  auto emit = [&](char c) {
    piece[length++] = c;
    return length == kXmlReadBufferSize ? flush(length) : kXmlNoError;
  };
  // Marks seen in a row and not yet passed on: they may belong to the terminator.
  int held = 0;
  for (;;) {
    int c = Require(input);
    if (c < 0) return input->mError;
    if (c == mark) {
      ++held;
      continue;
    }
    if (c == '>' && held >= count) {
      for (int i = 0; i < held - count; ++i) {
        if (emit(mark) != kXmlNoError) return input->mError;
      }
      // An empty piece is not sent here, because length 0 tells the callback that the text is
      // complete.
      if (length > 0 && flush(length) != kXmlNoError) return input->mError;
      return flush(0);
    }
    for (; held > 0; --held) {
      if (emit(mark) != kXmlNoError) return input->mError;
    }
    if (emit(static_cast<char>(c)) != kXmlNoError) return input->mError;
  }
}

// Counts depth and compares no names: going from depth 3 to target 2, a nested element raises it
// to 4 and back to 3, and the next end tag makes it 2 and stops the loop. Results of the inner
// scans can be ignored because the loop condition tests mError.
int Skip(XML_Input_* input, int32_t target) {
  char text[kXmlReadBufferSize];
  char name[kXmlMaxElementName + 1];
  size_t length = 0;
  const PieceSink drop;
  while (input->mDepth > target && input->mError == kXmlNoError) {
    switch (ReadContentToken(input, text, &length, name)) {
      case Token::kEnd:
        return Fail(input, kXmlPrematureEof);
      case Token::kError:
        return input->mError;
      case Token::kStartTag: {
        // Checked before the increment, as signed overflow is undefined.
        if (input->mDepth == std::numeric_limits<int32_t>::max()) return Fail(input, kXmlNotWellFormed);
        ++input->mDepth;
        TagToken closer = ReadTagBody(input, TakeScratch, input);
        if (closer == TagToken::kEmptyEnd) {
          // An empty-element tag has no end tag that would lower the depth later.
          --input->mDepth;
        } else if (closer != TagToken::kTagEnd) {
          return Fail(input, kXmlNotWellFormed);
        }
        break;
      }
      case Token::kEndTag:
        --input->mDepth;
        break;
      case Token::kProcessingInstruction:
        SkipProcessingInstruction(input);
        break;
      case Token::kComment:
        ScanUntilTerminator(input, '-', 2, drop);
        break;
      case Token::kCData:
        ScanUntilTerminator(input, ']', 2, drop);
        break;
      case Token::kDocType:
        ScanUntilTerminator(input, ']', 1, drop);
        break;
      case Token::kWhite:
      case Token::kNewline:
      case Token::kData:
        break;
    }
  }
  return input->mError;
}

}  // namespace xmlscan
