#include <cstdio>

int main(int argc, char** argv) {
  std::printf("Zantro %s\n", ZANTRO_VERSION);
  return 0;
}
