#pragma once
// A list of text lines that reports append to: the text area in the program, a plain
// list in tests and tools.

#include <string>
#include <vector>

class TStrings {
 public:
  virtual ~TStrings() = default;
  virtual void Add(const std::string& line) = 0;
  virtual void Clear() = 0;
};

class TStringList final : public TStrings {
 public:
  void Add(const std::string& line) override { Lines.push_back(line); }
  void Clear() override { Lines.clear(); }
  std::vector<std::string> Lines;
};
