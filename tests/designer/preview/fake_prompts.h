#pragma once
// A scripted user: answers questions in order and records every message.
#include <deque>
#include <string>
#include <vector>

#include "designer/preview/prompts.h"

namespace mardelle::test {

struct FakePrompts : Prompts {
  std::deque<PromptAnswer> answers;
  std::vector<std::string> seen;  // "caption: text", messages and questions alike
  void Show(const std::string& text, const std::string& caption, PromptIcon) override {
    seen.push_back(caption + ": " + text);
  }
  PromptAnswer AskYesNoCancel(const std::string& text, const std::string& caption) override {
    seen.push_back(caption + ": " + text);
    if (answers.empty()) return PromptAnswer::Cancel;
    PromptAnswer a = answers.front();
    answers.pop_front();
    return a;
  }
};

}  // namespace mardelle::test
