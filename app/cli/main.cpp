#include <cstdio>

int main() {
  std::puts(ARENHOLD_VERSION);
  return 0;
}
