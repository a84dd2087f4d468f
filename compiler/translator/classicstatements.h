// Statements of classic Visual Basic that this language does not have. They are recognised where they
// stand, so that the message names the statement instead of reporting an unknown procedure or a
// misplaced word.
#pragma once

#include <string>

#include "compiler/context/source.h"

namespace zantro::classic {

// The statement that begins at the reader's cursor when its shape belongs to classic Visual Basic
// alone ("Resume", "Error", "End" alone, "Print #" ...), asked where the program declares nothing of the
// word's name; "" otherwise.
std::string statementAt(const cSrc& src);

// A statement of classic Visual Basic written as a member of its objects ("Err.Raise"); "" otherwise.
std::string memberStatementAt(const cSrc& src);

// The statement named by the word at the cursor ("Open", "GoSub", "Kill" ...), asked when nothing of
// that name is declared; "" when the word names no such statement.
std::string statementOfUndeclaredName(const cSrc& src);

// Classic's statements that set the clock, "Time = ...", "Time$ = ..." and "Date$ = ...", asked where the
// program declares nothing of the word's name: the statement ("Time"); "" otherwise. ("Date = ..." is
// told by statementAt: Date is a word of the language.)
std::string clockStatementAt(const cSrc& src);

// A function or named constant of classic Visual Basic that this language has no value for, named by the
// word at the cursor where the program declares nothing of its name ("Command$", "Erl", "vbHourglass"): the
// key of the message that says what to write instead; "" for any other word.
std::string classicFunctionRefusalAt(const cSrc& src);

// A class-level statement of classic Visual Basic at the cursor ("DefInt" ...); "" otherwise.
std::string declarationAt(const cSrc& src);

// A classic declaration of a procedure of a Windows library at the cursor ("Private Declare Function
// GetTickCount Lib "kernel32" () As Long"): its name, "Sub" or "Function" and the library; `found` is
// false for any other line (a field named Declare too).
struct LibraryDeclare {
    bool found = false;
    std::string name;
    std::string kind;
    std::string library;
};
LibraryDeclare libraryDeclareAt(const cSrc& src);

// Where a statement should have ended: the refusal of classic Visual Basic's words found there, a String of
// fixed length ("As String * 255") or Date as a value, with its parameter; an empty key for anything else.
struct StatementEndRefusal {
    std::string key;
    std::string param;
};
StatementEndRefusal statementEndRefusalAt(const cSrc& src);

// At "Value" after a button and its dot ("cmdGo.Value", "cmdNum(i).Value"): the button as written
// ("cmdNum(i)") and the call of its Click procedure that clicks it in classic's stead ("cmdNum_Click(i)").
struct ButtonClick {
    std::string button;
    std::string click;
};
ButtonClick buttonClickAt(const cSrc& src);

// At "Unload" of "Unload Me" or "Unload frmOther": what closes that form in the language ("Me.Unload").
std::string unloadCallAt(const cSrc& src);

}  // namespace zantro::classic
