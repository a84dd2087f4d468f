#pragma once
// The texts of compile errors: the language file's items, with an English text of our own for every key
// the compiler reports, so a message always tells what went wrong even when the language has no item.
#include <string>
#include <vector>

#include "compiler/context/compileerror.h"

namespace zantro {

class DriverCompileMessages : public CompileMessageSource {
 public:
  std::string compilerMessage(const std::string& key) override;
  std::string compilerErrorFrame(const std::string& sourceName, const std::string& line,
                                 const std::string& text) override;
  void showCritical(const std::string& text) override;
};

// The English text of a compiler message key; "" when the key is unknown.
std::string defaultCompilerMessage(const std::string& key);
// Every key that has an English text of our own (so the language file can be checked against them).
std::vector<std::string> defaultCompilerMessageKeys();

// Installs the texts for every source reader (once).
void installCompileMessages();

}  // namespace zantro
