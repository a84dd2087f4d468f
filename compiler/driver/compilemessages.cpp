/*
 * Turns the keys of compile errors into words and gives the rest of the compiler a way to report
 * them. A key is looked up first in the current language and then in the built-in English table,
 * and the key itself is the last resort, so a report is not lost for want of a translation. The
 * texts keep their numbered markers until someone fills them: the code that reports an error does
 * so, not the lookup. installCompileMessages has to run before the other parts can use this,
 * because it registers the message source and sets the function by which the class model reports a
 * limit it has hit. That function goes through the source reader of the class when there is one,
 * and otherwise looks up, fills and shows the text itself.
 */
#include "compiler/driver/compilemessages.h"

#include <string_view>

#include "classfile/class.h"
#include "classfile/environment.h"
#include "compiler/context/context.h"
#include "compiler/context/source.h"
#include "foundation/language.h"
#include "foundation/messages.h"

namespace zantro {

namespace {

// One row of the table below, made only of pointers to string literals, so the whole table is a
// compile-time constant and needs no setup before the first lookup. The numbers of the markers are
// a contract with the code that reports the key: ASSEMBLER::UNDEFINED_LABEL names the label as %2
// and the procedure as %1, although the label comes first in the sentence. Reword a row freely,
// but keep what each number stands for, in the table and in translations alike.
struct MessageText {
  // The full name with its prefix, which is part of the identity. ASSEMBLER::METHOD_TOO_LARGE and
  // CLASSFILE::METHOD_TOO_LARGE are two rows with different parameters: %2 is the size in bytes in
  // the first and the owner of the method in the second. A key changed here must change in the
  // code that reports it and in the translations too, or the lookup falls through to showing the
  // bare key.
  const char* key;
  // The English sentence with its markers unfilled. A marker may occur several times, as %1 does
  // in CONVERSION::JAVA_ARRAY_INTO_ARRAY, or not at all. A percent sign not followed by 1, 2 or 3
  // stays as it is, which GLOBAL::LITERAL_NOT_WHOLE relies on when it speaks of the type
  // characters % and &. A long text is written as several adjacent literals that the compiler
  // joins without adding anything, so the space between two words has to stand inside one of the
  // pieces.
  const char* text;
};

// One row per compiler message key; %1 to %3 are the parameters of the report.
constexpr MessageText kCompilerMessages[] = {
    {"ASSEMBLER::INVALID_INSTRUCTION", "Internal error: method %1 holds an invalid instruction (%2)."},
    {"ASSEMBLER::METHOD_TOO_LARGE", "The method %1 is too large (%2 bytes of code; at most 65535)."},
    {"ASSEMBLER::MISSING_ERR_VARIABLES", "Internal error: the error handler of %1 has no variables."},
    {"ASSEMBLER::TOO_MANY_LOCALS",
     "The procedure %1 has more local variables than a Java method can hold (65535 slots; Long, Double and "
     "Currency take two)."},
    {"ASSEMBLER::UNDEFINED_LABEL", "The label %2 used in %1 is not defined."},
    {"CHECKINTERFACE::NOT_PUBLIC",
     "The procedure '%1' implements the interface '%2', so it must be Public and not Static: %3."},
    {"CHECKINTERFACE::JAVAS_METHOD",
     "The interface '%2' declares '%1', which the class has from Java as a procedure of its own that the "
     "interface's callers would reach instead of the program's; name the interface's procedure otherwise."},
    {"CHECKINTERFACE::MISSING_METHODS",
     "The class does not implement every procedure of the interface '%1': it lacks %2."},
    {"CLASSFILE::CONSTANTPOOL_OVERFLOW", "The class %1 needs more than %2 constant-pool entries."},
    {"CLASSFILE::CONSTANT_TOO_LONG", "A text of the class %1 is longer than %2 bytes."},
    {"CLASSFILE::METHOD_TOO_LARGE", "The method %1 of %2 is too large (at most 65535 bytes of code)."},
    {"CLASSFILE::STRING_TOO_LONG", "The text is %1 bytes long; a class file holds at most %2 bytes in one text."},
    {"CLASSFILE::TOO_MANY_LOCALS", "The method %1 of %2 has too many local variables."},
    {"CLASSFILE::TOO_MANY_MEMBERS", "The class %1 has more than %2 fields, methods or interfaces."},
    {"CLASSFILE::TOO_MANY_PARAMETERS",
     "The procedure %1 has more parameters than a Java method can take (%2 slots; Long, Double and Currency take "
     "two)."},
    {"CONVERSION::JAVA_ARRAY_INTO_ARRAY",
     "The Java array of %1 cannot be held in an array of %2: hold it in a Variant or in an array of %1 (Dim a() As "
     "%1)."},
    {"CONVERSION::JAVA_ARRAY_OF_ONE_DIMENSION",
     "An array of %1 with %2 dimensions cannot be handed to a Java method, whose arrays have one: copy it into a "
     "one-dimensional array of %1 and hand that."},
    {"CONVERSION::LOCALDATE_TO_DATE",
     "A LocalDate is Java's day, not a Date of the language: make the Date of its year, month and day "
     "(DateSerial(ld.getYear(), ld.getMonthValue(), ld.getDayOfMonth()) for a LocalDate ld)."},
    {"CONVERSION::NOT_POSSIBLE", "An object of the class %1 cannot be converted to %2."},
    {"CONVERSION::NOT_SUPPORTED", "The conversion from %1 to %2 is not supported."},
    {"FORM::VALUE_OF_NO_KIND", "The property %1 holds \"%2\", which is %3: give it a value in the property grid."},
    {"GLOBAL::BASECLASS_TOO_DEEP", "The class has more than %1 levels of base classes."},
    {"GLOBAL::ALREADYEXISTS_CLASS", "The name '%1' is already taken by another class of the project."},
    {"GLOBAL::ALREADYEXISTS_EVENT", "The event '%1' is already declared."},
    {"GLOBAL::ALREADYEXISTS_LABEL", "The label '%1' is already defined in this procedure."},
    {"GLOBAL::ALREADYEXISTS_METHOD", "The procedure '%1' is already declared with these parameters."},
    {"GLOBAL::ALREADYEXISTS_PROPERTY", "The property procedure '%1' is already declared with these parameters."},
    {"GLOBAL::ALREADYEXISTS_VAR_BYCLASS", "The variable '%1' is already declared in this class."},
    {"GLOBAL::ALREADYEXISTS_VAR_BYMETHOD", "The variable '%1' is already declared in this procedure."},
    {"GLOBAL::EXPECTED", "'%1' expected."},
    {"GLOBAL::ERASE_OF_VARIANT",
     "Erase empties an array variable, and a Variant is none even when it holds an array: declare the array as one "
     "(Dim a()), or give the Variant Empty (v = Empty)."},
    {"GLOBAL::EXPECTED_ARRAY", "An array expected."},
    {"GLOBAL::EXPECTED_ASSIGNMENT", "An assignment expected."},
    {"GLOBAL::EXPECTED_CASE", "Case expected."},
    {"GLOBAL::EXPECTED_CLASS", "A class expected."},
    {"GLOBAL::EXPECTED_CONSTANT_OR_VAR_OR_EXPRESSION", "A constant, variable or expression expected."},
    {"GLOBAL::EXPECTED_EXPRESSION", "An expression expected."},
    {"GLOBAL::EXPECTED_FUNCTION_OR_VAR", "A procedure or variable declaration expected."},
    {"GLOBAL::EXPECTED_GET_OR_LET", "Get, Let or Set expected."},
    {"GLOBAL::EXPECTED_GOTO_LABEL", "A label expected after GoTo."},
    {"GLOBAL::EXPECTED_GOTO_OR_RESUME", "GoTo or Resume expected."},
    {"GLOBAL::EXPECTED_IDENTIFIER", "Identifier expected."},
    {"GLOBAL::EXPECTED_INSTRUCTIONEND", "End of statement expected."},
    {"GLOBAL::EXPECTED_LABEL", "A label expected."},
    {"GLOBAL::EXPECTED_NUMBER", "A number expected."},
    {"GLOBAL::EXPECTED_OBJECT", "An object expected."},
    {"GLOBAL::EXPECTED_STATIC_METHOD",
     "'%2' belongs to each object of the class '%1', not to the class: use it through an object (Dim %3 As New %1 "
     "... %3.%2)."},
    {"GLOBAL::EXPECTED_STEP_OR_INSTRUCTIONEND", "Step or end of statement expected."},
    {"GLOBAL::DIVISION_BY_ZERO", "Division by zero in the value of a constant."},
    {"GLOBAL::ENUMVALUE_OUT_OF_RANGE", "The enumeration value %1 is outside the range of enumeration values (-2147483648 to 2147483647)."},
    {"GLOBAL::EXPECTED_SYMBOL", "A name expected."},
    {"GLOBAL::EXPECTED_THROWABLE", "An exception object expected."},
    {"GLOBAL::EXPECTED_VARIABLE", "A variable expected."},
    {"GLOBAL::EXPECTED_WEND", "Wend expected."},
    {"GLOBAL::EXPECTED_WHILE_OR_UNTIL", "While or Until expected."},
    {"GLOBAL::EXPRESSION_TOO_COMPLEX", "The expression is too complex."},
    {"GLOBAL::EVENT_IN_INTERFACE",
     "The interface '%1' declares the event '%2': an interface holds no events. Declare it in the class that raises "
     "it."},
    {"GLOBAL::VARIABLE_IN_INTERFACE",
     "The interface '%1' declares the variable '%2': an interface holds no variables. Declare it as a pair of "
     "property procedures, Property Get %2() As %3 and Property Let %2(ByVal value As %3), which each class that "
     "implements %1 declares with its own body."},
    {"GLOBAL::CONSTANT_IN_INTERFACE",
     "The interface '%1' declares the constant '%2': an interface holds no constants. Declare it Public in a "
     "module, where every class reaches it by its name."},
    {"GLOBAL::NEW_OF_INTERFACE",
     "'%1' is an interface, and New makes objects of classes only: give New a class that implements %1 and hold "
     "its object in a variable As %1."},
    {"GLOBAL::NEW_OF_LANGUAGE_TYPE",
     "'%1' is a type of the language, not a class, and New makes objects of classes only: a variable As %1 "
     "holds its value without New."},
    {"GLOBAL::NEW_OF_RECORD",
     "'%1' is a Type, not a class, and New makes objects of classes only: a variable As %1 holds its own record "
     "without New (Dim r As %1)."},
    {"GLOBAL::NEW_OF_ENUM",
     "'%1' is an Enum, not a class, and New makes objects of classes only: a variable As %1 holds one of its "
     "members."},
    {"GLOBAL::NEW_OF_MODULE",
     "'%1' is a module, not a class, and New makes objects of classes only: call its procedures by their names "
     "(%1.Name)."},
    {"GLOBAL::NEW_OF_ARRAY",
     "The array '%1' cannot be declared As New %2: New makes one object, and an array holds one for each "
     "element. Declare it As %2 and Set each element = New %2."},
    {"GLOBAL::CLASSIC_MEMBER_EXISTS",
     "Member already exists in an object module from which this object module derives: '%1' is a member every "
     "%2 has; name the procedure otherwise."},
    {"GLOBAL::EVENT_PROCEDURE_MISMATCH",
     "The procedure %1 does not match the event it handles, so it would never run: it must be %2."},
    {"GLOBAL::EVENT_PROCEDURE_NEEDS_INDEX",
     "The procedure %1 does not match the event it handles, so it would never run: %3 is a control array, and "
     "the procedure must take Index As Integer first: %2."},
    {"GLOBAL::FORM_OBJECT_TOO_DEEP", "The form object '%1' lies inside more than %2 levels of containers."},
    {"GLOBAL::MISSING_BASECLASS_UNKNOWN", "The base class of this class was not found."},
    {"GLOBAL::MISSING_CLASS", "The class '%1' was not found."},
    {"GLOBAL::MISSING_CLASS_UNKNOWN", "The class of this type is not known."},
    {"GLOBAL::MISSING_CONSTRUCTOR", "No constructor of '%1' fits."},
    {"GLOBAL::MISSING_CONSTRUCTOR_UNKNOWN", "No constructor fits."},
    {"GLOBAL::EXIT_FOR_OUTSIDE_LOOP", "Exit For not within For ... Next."},
    {"GLOBAL::EXIT_DO_OUTSIDE_LOOP", "Exit Do not within Do ... Loop."},
    {"GLOBAL::EXIT_WEND_OUTSIDE_LOOP", "Exit Wend not within While ... Wend."},
    {"GLOBAL::BLOCKEND_WITHOUT_BLOCK", "%1 without %2."},
    {"GLOBAL::SET_OF_NO_OBJECT", "Object required: '%1' holds no object; store its value without Set."},
    {"GLOBAL::MISSING_DO", "Loop without Do."},
    {"GLOBAL::MISSING_ENDENUM", "End Enum is missing."},
    {"GLOBAL::MISSING_ENDFUNCTION", "End Function is missing."},
    {"GLOBAL::MISSING_ENDPROPERTY", "End Property is missing."},
    {"GLOBAL::MISSING_ENDSUB", "End Sub is missing."},
    {"GLOBAL::MISSING_ENDTYPE", "End Type is missing."},
    {"GLOBAL::MISSING_EVENT", "The event '%1' is not declared in the class '%2'."},
    {"GLOBAL::MISSING_FOR", "Next without For."},
    {"GLOBAL::MISSING_VAR", "The variable '%1' is not declared."},
    {"GLOBAL::OPTIONAL_DEFAULT_OF_NO_CONSTANT",
     "The default of the Optional parameter '%1' of '%2' names '%3', which is no constant: a default is made of "
     "constants and literals."},
    {"GLOBAL::PROPERTY_LET_OF_ANOTHER_TYPE",
     "The Property Let '%1' takes its value As %2, and its Property Get gives it As %3: a property is of one "
     "type; declare both with it."},
    {"GLOBAL::MISSING_VAR_REDIM",
     "The array '%1' is not declared: under Option Explicit ReDim sizes an array declared before; declare it "
     "with Dim (Dim %1() As Variant, or of its type), then ReDim %1(...)."},
    {"GLOBAL::MISSING_WEND", "Wend without While."},
    {"GLOBAL::NUMBER_TOO_LARGE", "The number %1 is too large (at most 1.79769313486232E+308)."},
    {"GLOBAL::LONG_TOO_LARGE", "The Long %1 is too large (at most 9223372036854775807&)."},
    {"GLOBAL::RADIX_LONG_TOO_LARGE", "The Long %1 has more than 64 bits (at most &HFFFFFFFFFFFFFFFF&)."},
    {"GLOBAL::LITERAL_OVERFLOW", "The number %1 lies beyond the range of its type, %2 (overflow)."},
    {"GLOBAL::LITERAL_NOT_WHOLE", "The number %1 has a fraction: the type characters % and & take whole numbers."},
    {"GLOBAL::HIDDEN_MEMBER", "'%1' of the class '%2' is not public; it cannot be used here."},
    {"GLOBAL::JAVA_CLASS_NAMED_BY_KEYWORD",
     "'%1' names a Java class with its package, and no Import lets the program name it: '%2' is a word of the "
     "language. Hold its objects As Object, or as a class or interface of theirs of another name (As "
     "Collection)."},
    {"GLOBAL::JAVA_CLASS_MEMBER_NAMED_BY_KEYWORD",
     "'%1' names a Java class with its package, and no Import lets the program name it: '%2' is a word of the "
     "language, so its static procedures and fields cannot be reached. Use the language's own functions (CLng, "
     "CInt, CDbl, CBool, CStr, Hex ...)."},
    {"GLOBAL::JAVA_INTERFACE_MEMBER_NAMED_BY_KEYWORD",
     "'%1' names a Java interface with its package, and no Import lets the program name it: '%2' is a word of "
     "the language, and a static procedure of an interface cannot be called either. Use a class's procedure, "
     "such as New HashSet(Arrays.asList(...)), Collections.reverseOrder() or a New HashMap."},
    {"GLOBAL::JAVA_CLASS_WITH_PACKAGE",
     "'%1' names a Java class with its package: write Import %1 at the top of the file and name the class '%2'."},
    {"GLOBAL::IMPORT_NESTED_CLASS",
     "'%1' is a class nested in another, which the program cannot name: hold its objects As Object or in a Variant, "
     "whose methods are found when the program runs."},
    {"GLOBAL::IMPORT_NOT_FOUND", "The Import names no class or package of the class path: '%1'."},
    {"GLOBAL::PRIVATE_MEMBER", "'%1' is Private to the class '%2'."},
    {"GLOBAL::PROTECTED_CONST", "The constant '%1' cannot be assigned."},
    {"GLOBAL::PROTECTED_ERR", "Err is the error a handler caught; it cannot be assigned."},
    {"GLOBAL::CONTROL_ARRAY_WITHOUT_INDEX",
     "'%1' is a control array: name one of its controls by its index, as in %1(0).%2."},
    {"GLOBAL::ARRAY_WITHOUT_INDEX",
     "'%1' is an array: name one of its elements by its index, as in %1(0).%2."},
    {"GLOBAL::PROTECTED_CONTROL_ARRAY_ELEMENT", "An element of the control array '%1' can only be set to Nothing."},
    {"GLOBAL::PROTECTED_PROPERTY", "The property '%1' has no Property Let; it cannot be assigned."},
    {"GLOBAL::PROTECTED_PROPERTY_GET", "The property '%1' has no Property Get; it can only be given a value."},
    {"GLOBAL::PROTECTED_PROPERTY_SET", "The property '%1' has only a Property Set; it is given an object with Set."},
    {"GLOBAL::PROTECTED_METHOD_RESULT", "What '%1' gives cannot be assigned: it is no variable, element or property."},
    {"GLOBAL::RESOURCE_KEY_NAME", "The resource key '%1' is no valid name (letters, digits and '_', a letter first)."},
    {"GLOBAL::RESOURCE_KEY_TWICE", "The resource key '%1' is given to two resources."},
    {"GLOBAL::RESOURCES_TOO_MANY",
     "The project has %1 resources; the generated class of resources holds at most about 5000."},
    {"GLOBAL::CONSTANT_OF_ITSELF", "The value of the constant '%1' is made from the constant itself."},
    {"GLOBAL::CONSTANT_USED_ABOVE_DECLARATION",
     "The constant '%1' is used above its declaration: a constant of a procedure is used below the line that "
     "declares it."},
    {"GLOBAL::CONSTANTS_OF_EACH_OTHER", "The values of the constants %1 are made from each other; none of them has a value."},
    {"GLOBAL::RECORD_HOLDS_ITSELF", "The Type '%1' holds itself through its member '%2'."},
    {"GLOBAL::RESERVED_CLASS_NAME", "The name '%1' is taken by the project's generated class of resources."},
    {"GLOBAL::KEYWORD_CLASS", "'%1' is a keyword of the language; it cannot name the class %2. Hold its objects As Object, or as a class or interface of theirs of another name."},
    {"GLOBAL::RESERVED_KEYWORD", "'%1' is a keyword of the language; it cannot be declared as a name."},
    {"GLOBAL::RESERVED_KEYWORD_LABEL", "'%1' is a keyword of the language; it cannot be a label."},
    {"GLOBAL::RESERVED_NAME", "'%1' is a value of the language; it cannot be declared as a name."},
    {"GLOBAL::RESERVED_NAME_LABEL", "'%1' is a value of the language; it cannot be a label."},
    {"GLOBAL::RESERVED_PACKAGE", "The package '%1' belongs to the Java class library; choose another package."},
    {"GLOBAL::UNEXPECTED_ARRAY", "An array is not allowed here."},
    {"GLOBAL::UNEXPECTED_ASSIGN_BYJAVA_MULTIDIMENSION", "A ByJava parameter must be a one-dimensional array."},
    {"GLOBAL::INTERFACE_IMPLEMENTS_ITSELF",
     "The interface '%1' cannot implement '%2': '%2' is '%1' or implements it, and no interface can stand above "
     "itself."},
    {"GLOBAL::UNEXPECTED_BASECLASS_INTERFACE", "An interface cannot be the base class."},
    {"GLOBAL::FINAL_JAVA_PROCEDURE", "'%1' is a procedure every Java object has, which no class may give its own; name the procedure otherwise."},
    {"GLOBAL::FINAL_INTERFACE_PROCEDURE", "The interface declares '%1', a procedure every Java object has, which no interface may declare; name the procedure otherwise."},
    {"GLOBAL::FINAL_INHERITED_PROCEDURE", "'%1' is a procedure the class inherits from Java, which no class deriving from it may give its own; name the procedure otherwise."},
    {"GLOBAL::UNEXPECTED_BASECLASS_FINAL", "The class '%1' is final; no class can be derived from it."},
    {"GLOBAL::UNEXPECTED_BASECLASS_HIDDEN", "The class '%1' is not public; only its own package can derive from it."},
    {"GLOBAL::UNEXPECTED_BASECLASS_ITSELF", "A class cannot be its own base class."},
    {"GLOBAL::UNEXPECTED_BYJAVA", "ByJava is allowed only before a parameter."},
    {"GLOBAL::UNEXPECTED_CASE", "Case without Select Case."},
    {"GLOBAL::CONTROL_WITHOUT_DEFAULT_PROPERTY",
     "A %1 has no default property to give as a value: name the property to read, or store the control with Set."},
    {"GLOBAL::UNEXPECTED_CONTROL_AS_VALUE",
     "Without Set, '%1 = ...' gives the default property %2 of %1 a value, and a control is no such value: store a "
     "control with Set, or name the property of the other control."},
    {"GLOBAL::UNEXPECTED_ELSE", "Else without If."},
    {"GLOBAL::UNEXPECTED_ELSECASE", "Case Else is not the last case."},
    {"GLOBAL::UNEXPECTED_ELSEIF", "ElseIf without If."},
    {"GLOBAL::UNEXPECTED_END", "Unexpected End."},
    {"GLOBAL::UNEXPECTED_ENDLINE", "Unexpected end of statement."},
    {"GLOBAL::UNEXPECTED_ENUMVALUE", "An enumeration value must be a number or a string."},
    {"GLOBAL::UNEXPECTED_ERROR", "Internal error: %1"},
    {"GLOBAL::UNEXPECTED_EXITCODE", "Exit does not fit the enclosing block."},
    {"GLOBAL::UNEXPECTED_INSTRUCTION", "Unexpected statement."},
    {"GLOBAL::UNEXPECTED_OPERATOR", "The operator '%1' is not allowed here."},
    {"GLOBAL::UNEXPECTED_OPERATOR_UNKNOWN", "Unknown operator."},
    {"GLOBAL::UNSUPPORTED_ASSIGN", "This assignment is not supported."},
    {"GLOBAL::UNSUPPORTED_DATATYPE_FOR_OPERATION", "The operation does not support this data type."},
    {"GLOBAL::UNSUPPORTED_DECLARE",
     "Declare is how classic Visual Basic declares a procedure of a Windows library: this language writes WinApi "
     "(Private WinApi %2 %1 Lib \"%3\" ...), but Windows libraries are not on Linux and a call of %1 is run-time "
     "error 48: do its work with Java's library instead."},
    {"GLOBAL::UNSUPPORTED_DESIGNED_FORMS", "Designed forms ('%1') cannot be compiled yet."},
    {"GLOBAL::UNSUPPORTED_FEATURE", "Not supported: %1"},
    {"GLOBAL::UNSUPPORTED_FIXED_STRING",
     "A String of fixed length (String * %1) is classic Visual Basic's: a String of this language holds any "
     "length. Declare it As String and pad it where the length matters (Left$(s & Space$(%1), %1))."},
    {"GLOBAL::UNSUPPORTED_DATE_VALUE",
     "Date as a value is classic Visual Basic's function of the day: this language writes Today (and Now for the "
     "moment)."},
    {"GLOBAL::UNSUPPORTED_BUTTON_VALUE",
     "%1.Value of a CommandButton is classic Visual Basic's: setting it to True clicks the button. Call its Click "
     "procedure instead (%2)."},
    {"GLOBAL::UNSUPPORTED_UNLOAD",
     "Unload is a statement of classic Visual Basic that this language does not have: a form closes with its "
     "own Unload procedure (%1)."},
    {"GLOBAL::UNSUPPORTED_NEXT_COUNTERS",
     "A Next with several counters: Next closes one loop; write a Next for each loop (Next j, then Next i)."},
    {"GLOBAL::UNSUPPORTED_FOREACH_OBJECT",
     "For Each runs over an array or a collection, and a value declared As Object is known to be neither: hold it in "
     "a Variant (Dim v As Variant), or in a variable of its class or interface (Dim c As Collection)."},
    {"GLOBAL::UNSUPPORTED_FOREACH_TYPE", "For Each runs over an array or a collection; a value of the type %1 holds no elements."},
    {"GLOBAL::UNSUPPORTED_FOREACH_SOURCE",
     "For Each runs over a variable, a field or an element of an array: assign this value to a variable first "
     "(v = ... then For Each x In v)."},
    {"GLOBAL::UNSUPPORTED_OUTSIDE_CLASSMODULES", "Allowed only in class modules."},
    {"GLOBAL::UNSUPPORTED_REDIM_ARRAYS",
     "A ReDim of several arrays: one ReDim sizes one array; write a ReDim for each (ReDim x(3): ReDim y(4))."},
    {"GLOBAL::UNSUPPORTED_STATEMENT",
     "%1 is a statement of classic Visual Basic that this language does not have."},
    {"GLOBAL::UNSUPPORTED_COMMAND",
     "%1 is classic Visual Basic's command line: this language hands it to main as its args (Public Sub main(ByJava "
     "args() As String)); Join(args, \" \") is the whole line."},
    {"GLOBAL::UNSUPPORTED_ERL",
     "Erl is classic Visual Basic's line number of an error, which this language does not keep: note the step a "
     "procedure has reached in a variable (step = 3) and read it in the handler."},
    {"GLOBAL::UNSUPPORTED_ERROR_TEXT",
     "%1 is classic Visual Basic's text of an error, which this language does not keep: in an error handler Err is "
     "the error caught and Err.getMessage() its text."},
    {"GLOBAL::UNSUPPORTED_MODAL_CONSTANT",
     "%1 is classic Visual Basic's argument of Show, which this language does not take: a Dialog is modal (its Modal "
     "property), a Form is not."},
    {"GLOBAL::UNSUPPORTED_POINTER_CONSTANT",
     "%1 is a value of classic Visual Basic's MousePointer, which this language does not have: set the pointer with "
     "Java's Cursor, Me.setCursor(Cursor.getPredefinedCursor(3)) for the hourglass, 0 for the arrow (Import "
     "java.awt.Cursor)."},
    {"GLOBAL::UNSUPPORTED_SCALE_CONSTANT",
     "%1 is a value of classic Visual Basic's ScaleMode, which this language does not have: a window measures in "
     "pixels (its size is Me.Width and Me.Height)."},
    {"GLOBAL::UNSUPPORTED_BACKSTYLE_CONSTANT",
     "%1 is a value of classic Visual Basic's BackStyle, which this language does not have: a Label without a "
     "BackColor shows the form behind it, one with a BackColor is filled with it; a Shape is filled by its FillStyle "
     "(vbFSSolid) in its FillColor."},
    {"GLOBAL::UNSUPPORTED_ALIGN_CONSTANT",
     "%1 is a value of classic Visual Basic's Align, which this language does not have: place the control with its "
     "Left, Top, Width and Height (in the form's Resize for a bar along an edge)."},
    {"GLOBAL::UNSUPPORTED_SCROLLBARS_CONSTANT",
     "%1 is a value of classic Visual Basic's ScrollBars, which this language does not have: a TextBox holds one "
     "line, a RichTextBox scrolls when its text does not fit."},
    {"GLOBAL::UNSUPPORTED_APPEARANCE_CONSTANT",
     "%1 is a value of classic Visual Basic's Appearance, which this language does not have: every control has the "
     "one look of the running program."},
    {"GLOBAL::UNSUPPORTED_DRAG_CONSTANT",
     "%1 is a value of classic Visual Basic's dragging of controls (DragMode, Drag, DragOver, OLEDrag), which this "
     "language does not have: follow the mouse with the control's MouseDown and MouseUp, or use Java's drag and drop "
     "(setTransferHandler)."},
    {"GLOBAL::UNSUPPORTED_DRAWING_CONSTANT",
     "%1 is a value of classic Visual Basic's drawing (DrawMode, DrawStyle, a pattern of FillStyle, a Shape's "
     "BorderStyle), which this language does not have: draw with the controls, a Shape filled (FillStyle vbFSSolid) "
     "or not (vbFSTransparent) inside a line of its BorderColor."},
    {"GLOBAL::UNSUPPORTED_CLIPBOARD_CONSTANT",
     "%1 is a format of classic Visual Basic's Clipboard, which this language does not have: use Java's, "
     "Toolkit.getDefaultToolkit().getSystemClipboard() (Import java.awt.Toolkit)."},
    {"GLOBAL::UNSUPPORTED_RIGHTTOLEFT_CONSTANT",
     "%1 is a value of classic Visual Basic's RightToLeft, which this language does not have: a control writes from "
     "left to right; Java's setComponentOrientation turns it."},
    {"GLOBAL::UNSUPPORTED_RESOURCE_CONSTANT",
     "%1 is a kind of classic Visual Basic's LoadResPicture, which this language does not have: give a PictureBox "
     "its Picture from the project's resources in the designer."},
    {"GLOBAL::UNSUPPORTED_LOGEVENT_CONSTANT",
     "%1 is a kind of classic Visual Basic's App.LogEvent, which this language does not have: write the line with "
     "Debug.Print or System.err.println."},
    {"GLOBAL::UNSUPPORTED_STARTUP_CONSTANT",
     "%1 is a value of classic Visual Basic's StartUpPosition, which this language does not have: a form opens where "
     "its Left and Top put it."},
    {"GLOBAL::UNSUPPORTED_ZORDER_CONSTANT",
     "%1 is an argument of classic Visual Basic's ZOrder, which this language does not have: a later control lies "
     "over an earlier one it overlaps."},
    {"GLOBAL::UNSUPPORTED_POPUPMENU_CONSTANT",
     "%1 is a flag of classic Visual Basic's PopupMenu, which this language does not have: show a Java JPopupMenu "
     "(Import javax.swing.JPopupMenu)."},
    {"GLOBAL::UNSUPPORTED_LINK_CONSTANT",
     "%1 is a value of classic Visual Basic's links between programs (LinkMode, DDE), which this language does not "
     "have: connect programs with a Winsock."},
    {"GLOBAL::UNSUPPORTED_LISTSTYLE_CONSTANT",
     "%1 is a value of classic Visual Basic's Style of a ListBox, which this language does not have: a "
     "ListBox shows its items without check boxes; its MultiSelect (vbMultiSelectSimple) lets the user choose "
     "several."},
    {"GLOBAL::UNSUPPORTED_ARRANGE_CONSTANT",
     "%1 is an argument of classic Visual Basic's Arrange of an MDI form, which this language does not have: "
     "place each child form with its Left, Top, Width and Height."},
    {"GLOBAL::UNSUPPORTED_RASTEROP_CONSTANT",
     "%1 is an operation of classic Visual Basic's PaintPicture, which this language does not have: show a "
     "picture in a PictureBox (its Picture), or draw it with Java's Graphics.drawImage."},
    {"GLOBAL::UNSUPPORTED_PRINTER_CONSTANT",
     "%1 is a value of classic Visual Basic's Printer object, which this language does not have: print with "
     "Java's printing (Import java.awt.print.PrinterJob)."},
    {"GLOBAL::UNSUPPORTED_APPMODE_CONSTANT",
     "%1 is a value of classic Visual Basic's App object (StartMode, LogMode), which this language does not "
     "have: a program starts at its main or its first form, and writes its log with Debug.Print or "
     "System.err.println."},
    {"GLOBAL::UNSUPPORTED_PICTURE_CONSTANT",
     "%1 is a value of classic Visual Basic's pictures (LoadPicture, a Picture's Type, PaletteMode), which "
     "this language does not have: give a PictureBox its Picture from the project's resources in the "
     "designer."},
    {"GLOBAL::UNSUPPORTED_BUTTONSTYLE_CONSTANT",
     "%1 is a value of classic Visual Basic's Style of a button, which this language does not have: every "
     "button has the one look of the running program."},
    {"GLOBAL::UNSUPPORTED_IME_CONSTANT",
     "%1 is a value of classic Visual Basic's IMEMode, which this language does not have: the system's input "
     "method serves every control."},
    {"GLOBAL::UNSUPPORTED_CALENDAR_CONSTANT",
     "%1 is a value of classic Visual Basic's Calendar, which this language does not have: its dates are of "
     "the Gregorian calendar."},
    {"GLOBAL::UNSUPPORTED_DATA_CONSTANT",
     "%1 is a value of classic Visual Basic's Data control, which this language does not have: reach a "
     "database with a Database control (its ConnectionString) or Java's JDBC (Import java.sql.DriverManager)."},
    {"GLOBAL::UNSUPPORTED_OLE_CONSTANT",
     "%1 is a value of classic Visual Basic's OLE container, which this language does not have: start another "
     "program with Java's ProcessBuilder (Import java.lang.ProcessBuilder)."},
    {"GLOBAL::UNSUPPORTED_USERCONTROL_CONSTANT",
     "%1 is a value of classic Visual Basic's UserControl (AsyncRead, HitTest, ParentControls), which this "
     "language does not have: a user control of this language is a panel of controls, reached by their names."},
    {"GLOBAL::UNSUPPORTED_SHORTCUT_CONSTANT",
     "%1 is a value of classic Visual Basic's Shortcut of a menu, which this language does not have as a "
     "number: give a menu item its keys as text (SetShortcut \"Ctrl+A\") or in the menu editor."},
    {"GLOBAL::UNSUPPORTED_APP_OBJECT",
     "App is an object of classic Visual Basic that this language does not have (a window's title is its Caption)."},
    {"INVOKE::ARGUMENT_COUNT", "'%1' takes %2 arguments."},
    {"INVOKE::ARGUMENT_COUNT_AT_LEAST", "'%1' takes at least %2 arguments."},
    {"INVOKE::ARGUMENT_COUNT_AT_MOST", "'%1' takes at most %2 arguments."},
    {"INVOKE::ARGUMENT_COUNT_AT_MOST_ONE", "'%1' takes one argument or none."},
    {"INVOKE::ARGUMENT_COUNT_NONE", "'%1' takes no arguments."},
    {"INVOKE::ARGUMENT_COUNT_ONE", "'%1' takes one argument."},
    {"INVOKE::ARGUMENT_COUNT_RANGE", "'%1' takes %2 to %3 arguments."},
    {"INVOKE::ARGUMENT_LEFT_OUT",
     "An argument of '%1' is left out between commas: the procedure is chosen by the number of arguments "
     "written, so write every one (the value the parameter has when left out: vbUseDefault for a tristate "
     "argument of FormatNumber, FormatCurrency or FormatPercent, vbOKOnly for the buttons of MsgBox, 1 and -1 for "
     "the start and count of Replace)."},
    {"INVOKE::ARRAY_WITHOUT_JAVA_FORM",
     "'%1' takes a Java array, which an array of %2 has no form of: Java takes one-dimensional arrays of Integer, "
     "Double, Single, Byte, Boolean, String and objects. Copy the elements into such an array and give that."},
    {"INVOKE::ARRAY_FOR_VARIANT",
     "The parameter '%1' of '%2' is a Variant and takes no array: put the array into a Variant first (v = a) and give the Variant."},
    {"INVOKE::AMBIGUOUS",
     "The arguments fit '%1' and '%2' equally well: convert an argument to the type meant (CDbl, CLng, CStr ...)."},
    {"INVOKE::INTERFACE_STATIC_METHOD",
     "'%1' is a static procedure of a Java interface, which the program cannot call: use a class's procedure, such "
     "as Collections.reverseOrder(), Arrays.asList(...) or a New HashMap."},
    {"INVOKE::MISSING_CONSTRUCTOR_BYCLASS", "No constructor of '%1' fits these arguments."},
    {"INVOKE::MISSING_METHOD", "The procedure '%1' was not found."},
    {"INVOKE::MISSING_METHOD_BYCLASS", "The class '%2' has no procedure '%1' for these arguments."},
    {"INVOKE::SIGNATURE_ERROR", "The arguments do not fit '%1'."},
    {"INVOKE::STATICMETHOD_USE_CLASSNAME", "Call the static procedure '%1' through its class name."},
};

}  // namespace

// Gives the built-in English text of a key with its markers still in it, or an empty string for a
// key without a row. The current language plays no part here; compilerMessage asks that first and
// comes here only when it has no answer. Empty is the sign for "unknown", so a row must not have
// an empty text: it could not be told from a missing one.
std::string defaultCompilerMessage(const std::string& key) {
  // A plain walk from the top, which asks no order of the rows, so a new one may be put wherever
  // it reads best. The cost grows with the table, which matters little as long as lookups happen
  // for errors and not for each line compiled. If a key stood in two rows, the upper one would
  // answer and the lower one would never be reached.
  for (const MessageText& row : kCompilerMessages) {
    // Because key is a std::string, this compares the characters and not the pointers; with two
    // plain char pointers the same operator would compare addresses. The match is exact in case
    // and length: GLOBAL::MISSING_DO gives "Loop without Do.", while MISSING_DO without its prefix
    // gives nothing. The return builds a new string, so the caller may change it without touching
    // the table.
    if (key == row.key) return row.text;
  }
  // Reached only when no row matched. compilerMessage tests for this empty string to decide on its
  // last resort, so a placeholder sentence returned here would hide the key of an unlisted
  // message.
  return {};
}

// Lists the keys that have a built-in text, in the order of the table. Together with
// defaultCompilerMessage this opens the whole table to other code, which cannot reach it directly
// because it lies in an unnamed namespace: take a key from here and ask for its text there.
std::vector<std::string> defaultCompilerMessageKeys() {
  std::vector<std::string> keys;
  // Each row adds its key unchanged, without sorting or dropping repeats, so the result has
  // exactly as many entries as the table has rows. The strings are copies and belong to the
  // caller.
  for (const MessageText& row : kCompilerMessages) keys.push_back(row.key);
  return keys;
}

// Finds the words for a key in three steps: the current language, the built-in English text, the
// key itself. The result is empty only if the key is. The markers are not filled here, so a caller
// must put its parameters in before showing the text, as the function set in
// installCompileMessages does.
std::string DriverCompileMessages::compilerMessage(const std::string& key) {
  // The language is asked anew at each call and nothing is kept between calls, so a message
  // follows whatever language is current when the error is reported.
  std::string text = langCurrent().getCompilerMessage(key);
  // Two answers count as "no translation": an empty text and the key handed back unchanged.
  // Without the second test a language that lacks GLOBAL::MISSING_DO and answers with that very
  // key would put the key before the user, although the English "Loop without Do." is at hand. It
  // follows that a translation can never be identical to its key.
  if (!text.empty() && text != key) return text;
  std::string fallback = defaultCompilerMessage(key);
  // A key that neither the language nor the table knows comes back as it was given. That is poor
  // reading for a user, but it names the missing entry, where an empty message would tell nothing.
  return fallback.empty() ? key : fallback;
}

std::string DriverCompileMessages::compilerErrorFrame(const std::string& sourceName, const std::string& line,
                                                      const std::string& text) {
  // The frame is looked up by section and name and not by a compiler key, so it has no row in the
  // table above; its English wording stands in this call instead. A translation may place the
  // three markers in another order, since they are found by number and not by position.
  std::string frame = langCurrent().getValue("Messages", "COMPILER_ERROR", "Compile error in %1 (line %2): %3");
  // In the frame %1, %2 and %3 mean source, line and text, whatever the same markers meant in the
  // message itself. The two sets share their spelling, which is why the order of these three
  // replacements matters.
  frame = replaceAll(frame, "%1", sourceName);
  frame = replaceAll(frame, "%2", line);
  // The message goes in last. It is the longest and least predictable part, often quoting the
  // user's program, and a "%1" or "%2" in it must reach the reader as written. Were it put in
  // first, the replacements for source and line would also run over its words and write the file
  // name into the middle of the message.
  return replaceAll(frame, "%3", text);
}

// Goes through showMessage like the other messages of the build, so a capture set by HeldMessages
// applies to it too. While stageClass holds messages, the text lands in its list; it is shown once
// the files queued earlier are known to be written, and dropped if one of them failed. That list
// keeps only the words, and stageClass shows them again with the same critical icon, so nothing is
// lost on the way.
void DriverCompileMessages::showCritical(const std::string& text) { showMessage(text, MB_ICONCRITICAL); }

// Connects the texts above with the code that reports errors, in two places: the message source
// for the compiler and the error function in the class file environment. It has to be called
// before anything is compiled. Calling it again does no harm, as it hands over the same object and
// a function that does the same.
void installCompileMessages() {
  // Static because both receivers outlive this call: the source is registered by its address, and
  // the function below uses the object whenever the class model reports something. An ordinary
  // local would be gone by then. Being static is also what lets the function name it without
  // capturing it. It is made on the first call and lives until the program ends.
  static DriverCompileMessages messages;
  setCompileMessageSource(&messages);
  // A limit the class model finds is a compile error of the class's source (at the reader's line), in
  // words; without a reader it is still shown in words, never as its key.
  classfileEnvironment().pushCompileError = [](jClass& cls, std::string_view key,
                                               const std::vector<std::string>& params) {
    // Reads a parameter by position and gives an empty string beyond the end of the list, so a
    // report with one parameter can serve code that wants three. Indexing the vector directly
    // would read past its end there. The reference to params is good only during the call, which
    // is enough, since this helper is not passed on. A fourth parameter would be ignored, matching
    // the markers, which end at %3.
    auto param = [&params](size_t i) { return i < params.size() ? params[i] : std::string(); };
    // A class need not have a source behind it: the handler may be absent or of another kind. The
    // cast gives nullptr in both cases, so the next line needs no separate test for an empty
    // Handler. The pointer is only borrowed; the class keeps its handler.
    auto* own = dynamic_cast<cSrcHandler*>(cls.Handler.get());
    // Both tests are needed, in this order: a class can have a handler of the right kind whose
    // source reader is not set, and then there is no line to attach the error to. Such a report
    // takes the path below.
    if (own && own->src) {
      // The reader gets the key and the raw parameters, not finished words, so nothing is looked
      // up or filled on this path. The key is copied into a string because it arrives as a
      // string_view.
      own->src->pushErr(std::string(key), param(0), param(1), param(2));
      // Ends the report here. Without it the same error would go to the reader and then be shown a
      // second time by the code below.
      return;
    }
    // No reader, so the work is done on the spot: find the words, fill them, show them. The lookup
    // is the same as for other compile errors, so a translation applies here as well, but no
    // source name or line is added, since none is known.
    std::string text = messages.compilerMessage(std::string(key));
    // Markers count from 1 and parameters from 0, hence the i + 1. For
    // CLASSFILE::CONSTANTPOOL_OVERFLOW with the parameters "Foo" and "65535", i = 0 puts Foo for
    // %1, i = 1 puts 65535 for %2, and the text reads "The class Foo needs more than 65535
    // constant-pool entries." The round for i = 2 finds no %3 and changes nothing. Where a text
    // has a marker but the report gave no such parameter, the marker is replaced by nothing, so it
    // does not appear in the message.
    for (size_t i = 0; i < 3; ++i) text = replaceAll(text, "%" + std::to_string(i + 1), param(i));
    // Showing the text does not stop anything by itself: control returns to the class model, which
    // has to treat the limit as a failure on its own. stageClass, for one, decides by the result
    // of WriteFile whether the class was made, and not by whether a message was shown.
    showMessage(text, MB_ICONCRITICAL);
  };
}

}  // namespace zantro
