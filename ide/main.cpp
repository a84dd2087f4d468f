#include <string>
#include <vector>

#include "ide/startup.h"

int main(int argc, char** argv) {
  std::vector<std::string> tokens(argv + 1, argv + argc);
  return zantro::ide::runMain(tokens);
}
