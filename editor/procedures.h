#pragma once
// Reading procedure heads in source lines without the compiler: the head key that tells whether two
// lines denote the same procedure, the header shown for the caret line, and the documentation template.
#include <string>
#include <string_view>
#include <vector>

namespace zantro::editor {

// The tokens of a head: split at blanks, then at ",", "(" and "#", the separators kept as tokens.
std::vector<std::string> splitHeadTokens(std::string_view text);
// A compact lower-case key of a procedure head ("subform_load()"); "" for other lines.
std::string procedureHeadKey(std::string_view line);
// The part of a head line the procedure bar shows ("Command1_Click()", "[PROPERTY] Caption() As String");
// "" when the line is no procedure head.
std::string procedureHeaderOf(std::string_view line);

// What a documentation comment needs of a head line.
struct ProcedureHead {
  bool found = false;
  std::vector<std::string> parameters;
  bool returnsValue = false;
};
ProcedureHead parseProcedureHead(std::string_view line);
// The documentation lines (each ended by CR LF): description, one "@param" per parameter, "@return"
// for a value, "@since" with the date (yyyy-mm-dd) and "@author".
std::string documentationText(const ProcedureHead& head, const std::string& date, const std::string& user);

// The default event procedure of a designed object: the procedure's object part ("Command1", "Form")
// and the rest of its head ("_Click()"); found is false for types without one (CommonDialog, Database).
struct DefaultEvent {
  bool found = false;
  std::string objectName;
  std::string methodAndDesc;
};
DefaultEvent defaultEventOf(const std::string& typeName, bool baseObject, const std::string& objectName, bool hasIndex);

// The rest of a generated head as the class model describes it: "#" marks dropped, "/" read as "#",
// a blank before "#" dropped with it.
std::string cleanMethodDesc(std::string desc);

// The end line that closes a procedure kind ("Sub" → "End Sub"); "" for other kinds.
std::string endLineOf(std::string_view kind);

}  // namespace zantro::editor
