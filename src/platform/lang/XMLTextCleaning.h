#pragma once

#include <string>

// Decodes "&amp;", "&gt;", "&lt;", "&quot;" and "&apos;", one escape after the other, each
// searched from the start again after every replacement: an escape that a replacement forms
// is decoded too ("&amp;amp;" ends as "&").
void CleanXMLEscapeSequences(std::string& text);

// Erases every "<!--" ... "-->" while a "-->" follows the first "<!--".
void StripXMLComments(std::string& text);
