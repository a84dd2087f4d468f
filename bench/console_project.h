#pragma once
// The one-module console project the benchmarks that run a program in the IDE write for it: the project
// file and its module Prog, built for debugging.
#include <filesystem>
#include <fstream>
#include <string>

namespace zantro::bench {

inline void writeFile(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Writes `name`.zan and Prog.jsrc (whose code is `prog`) into the folder; the project file's path.
inline std::filesystem::path writeConsoleProject(const std::filesystem::path& folder, const std::string& name,
                                                 const std::string& prog) {
  const std::filesystem::path project = folder / (name + ".zan");
  writeFile(project, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project>\n  <Param Name=\"(Name)\" Value=\"" + name +
                         "\"/>\n  <Param Name=\"Startup\" Value=\"Console\"/>\n  <Param Name=\"Compile\" "
                         "Value=\"Debug\"/>\n  <File Name=\"Prog.jsrc\"/>\n</Project>\n");
  writeFile(folder / "Prog.jsrc",
            std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SourceFile><Source><![CDATA[") + prog +
                "]]></Source><Param Name=\"(Name)\" Value=\"Prog\"/><Param Name=\"(SuperClass)\" "
                "Value=\"java/lang/Object\"/><Param Name=\"(NameSpace)\" Value=\"\"/><Param Name=\"(Type)\" "
                "Value=\"Module\"/><Param Name=\"(Access)\" Value=\"Public\"/></SourceFile>\n");
  return project;
}

}  // namespace zantro::bench
