#pragma once
// What bringing a running program up to date with a new build takes: the classes whose class file the
// build changed, and for each whether the virtual machine can replace it in place (only code changed) and
// which of its methods' code changed (a frame of such a method goes on with its old code).
#include <filesystem>
#include <string>
#include <vector>

namespace zantro::debugger {

// A class whose file a new build changed: what the program runs ("" for a class new with the build) and
// what the build made, by its internal name (pkg/Form1).
struct ChangedClass {
  std::string name;
  std::string running;
  std::string built;
};

// The classes whose file in the folder `built` differs from the one in the folder `running`, by name.
std::vector<ChangedClass> changedClasses(const std::filesystem::path& built, const std::filesystem::path& running);

// Writes the classes into the folder, each with its built bytes or, with `built` false, its running ones
// (a class new with the build is removed then). False when a file could not be written.
bool writeClasses(const std::filesystem::path& folder, const std::vector<ChangedClass>& classes, bool built);

struct ClassReplacement {
  // The class keeps its access, super class, interfaces, fields and methods: the virtual machine replaces
  // it in place. False also when either version cannot be read.
  bool inPlace = false;
  // The methods whose code differs, by name and descriptor ("Work()V").
  std::vector<std::string> changedMethods;
};

ClassReplacement compareClassVersions(const std::string& running, const std::string& built);

}  // namespace zantro::debugger
