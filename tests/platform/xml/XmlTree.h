#pragma once
// Reads a whole document into a tree through the object layer, to compare what was written
// with what reads back.
#include <string>
#include <utility>
#include <vector>

#include "platform/xml/XmlInput.h"

namespace xmltest {

struct Node {
  std::string mName;
  std::vector<std::pair<std::string, std::string>> mAttributes;
  std::string mText;  // a leaf's text; white space between child elements is dropped
  std::vector<Node> mChildren;

  bool operator==(const Node&) const = default;
};

inline void BuildNode(XML::Element& element, void* context) {
  auto* parent = static_cast<Node*>(context);
  Node& node = parent->mChildren.emplace_back();
  node.mName = element.Name();
  for (const XML_Attr_* a = element.FirstAttribute(); a; a = a->mNext) node.mAttributes.emplace_back(a->mName, a->mValue);
  char text[4096];
  size_t length = element.ReadData(text, sizeof text);
  node.mText.assign(text, length);
  if (node.mText.find_first_not_of(" \t\r\n") == std::string::npos) node.mText.clear();
  const XML::Handler children[] = {XML::Handler(nullptr, BuildNode, nullptr), XML::Handler::END};
  element.Process(children, &node);
}

// The document's top-level elements as the children of an unnamed root.
inline Node ReadTree(XML::InputStream& stream) {
  Node root;
  XML::Input input(stream);
  const XML::Handler top[] = {XML::Handler(nullptr, BuildNode, nullptr), XML::Handler::END};
  input.Process(top, &root);
  return root;
}

inline Node ReadTree(const std::string& document) {
  XML::MemoryInputStream stream(document.data(), document.size());
  return ReadTree(stream);
}

}  // namespace xmltest
