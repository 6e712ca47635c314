#pragma once
// The questions and messages the designer's commands put to the user. The
// window answers them with message boxes; tests answer them from a script.
#include <string>

namespace mardelle {

enum class PromptIcon { Information, Question, Warning, Error };
enum class PromptAnswer { Yes, No, Cancel };

class Prompts {
 public:
  virtual ~Prompts() = default;
  // A message with an OK button.
  virtual void Show(const std::string& text, const std::string& caption, PromptIcon icon) = 0;
  // A question with Yes, No and Cancel.
  virtual PromptAnswer AskYesNoCancel(const std::string& text, const std::string& caption) = 0;
};

}  // namespace mardelle
