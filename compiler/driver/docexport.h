#pragma once
// Documentation export: an XML file (root "zantro") describing the public face of the project's own
// classes that live in a namespace: super class, visibility and package of each class, its public fields
// and its public constructors and methods with their parameters. Only the declaration pass runs, so a
// project whose method bodies do not compile can still be documented.
#include <string>

#include <pugixml.hpp>

#include "classfile/class.h"

namespace zantro {

class jCompiler;

// Runs the declaration pass and writes the documentation to sPath (replacing it only once the whole
// text is written). False, with the reason in error, when a class cannot be described (such as one whose
// super class is unknown) or the file cannot be written; nothing is written then.
// compileError (when given) tells a declaration that does not compile (error holds its message) from an
// output that could not be written, and refused an output no build may write (over one of its inputs, in
// the system's folders).
bool compileToDocumentationExt(jCompiler& compiler, const std::string& sPath, std::string& error,
                               bool* compileError = nullptr, bool* refused = nullptr);

// The steps, on a document being built; each returns the new element, or an empty node when the item is
// not documented (a missing super class sets error and returns an empty node).
pugi::xml_node writeDocClass(pugi::xml_node root, jClass& cls, std::string& error);
pugi::xml_node writeDocField(pugi::xml_node fields, jVariable& variable, jClass& documented);
pugi::xml_node writeDocMethod(pugi::xml_node methods, jMethod& method, jClass& documented);
pugi::xml_node writeDocParam(pugi::xml_node params, jVariable& variable);
// The display type of a variable: simple ("Item", "int") or full ("com.acme.Item").
std::string getDocTypeName(jVariable& variable, bool full);

}  // namespace zantro
