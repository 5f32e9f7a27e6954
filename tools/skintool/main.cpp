/*
 * Command-line entry point that hands the arguments after the program name to skintool::Run and
 * returns its result.
 */
#include "tools/skintool/skintool.h"

#include <iostream>

int main(int argc, char **argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return skintool::Run(args, std::cout, std::cerr);
}
