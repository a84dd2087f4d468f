// Each operator (+ - * / \ Mod ^ & and the comparisons) over each pair of the language's kinds of value,
// computed on every road a program takes to them: typed variables, untyped locals (which the compiler may
// keep as numbers), Variants, and a typed variable beside an untyped local or a Variant. The program is
// generated from the tables below, built by the command-line build and run on the JVM with -Xverify:all;
// every case prints the TypeName and the value it gives (a comparison T or F for = <> < > <= >=).
//
// The rules are the README's. Untyped locals are Variants: they give what Variants give (kVariants). A
// typed variable beside them gives that too, but for a typed Boolean, which counts 1 where a Boolean held
// in a Variant counts -1 (kTypedBoolean). Typed variables alone keep their own types (kTyped), as classic
// Visual Basic's do: Bytes stay Bytes and wrap, but beside a Boolean (which counts as an Integer) give an
// Integer; beside a Single the Integer takes classic's Integer's rules, so a Single beside an Integer, a Byte
// or a Boolean stays a Single with every operator, `/` too, and beside a Long gives a Double; `\` gives a
// Long; two whole numbers divide into a Double (classic's Long's rule), but two Bytes into a Single; two
// Booleans compute as Integers. A kind no typed variable holds (a text, Empty) is compared on the roads that
// hold it. A whole number past the Integer's end, and a For counter stepping past it, are a Long on the
// untyped and Variant roads. A typed Single's result beside an Integer, a Byte or a Boolean on the roads it
// takes on (an untyped local, a Variant, a store, an argument, a comparison and a Case), also beside a
// whole number written out, is in kWidths.
//
// Two programs more take the same tables on other roads: constants, each of which gives what the value it
// names written out gives (constantsProgram), and an Enum's member, which gives what its number as a Long
// gives beside and in a Variant (enumProgram).
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "compiler/driver/tests/corpus_program.h"

namespace fs = std::filesystem;

namespace {

using zantro::corpus::readText;
using zantro::corpus::runCommandTo;
using zantro::corpus::shellQuoted;

struct Kind {
  const char* name;
  const char* type;   // a typed variable's type; nullptr where no typed variable holds the kind
  const char* value;  // what a variable is given; nullptr for Empty, which is given nothing
};

constexpr size_t kKindCount = 10;
const Kind kKinds[kKindCount] = {
    {"Byte", "Byte", "CByte(200)"},   {"Integer", "Integer", "7"},          {"Long", "Long", "5&"},
    {"Single", "Single", "CSng(2.5)"}, {"Double", "Double", "0.75"},       {"Currency", "Currency", "CCur(1.5)"},
    {"Boolean", "Boolean", "True"},   {"Text", nullptr, "\"3\""},           {"Empty", nullptr, nullptr},
    {"JavaInteger", "Object", "numbers.get(0)"},  // a whole number Java hands out: a list's Integer
};
constexpr size_t kBoolean = 6;

// The operators in the order of a line's cells; the last cell holds the six comparisons.
constexpr const char* kOperators[] = {"+", "-", "*", "/", "\\", "Mod", "^", "&"};
constexpr const char* kComparisons[] = {"=", "<>", "<", ">", "<=", ">="};
constexpr size_t kCells = std::size(kOperators) + 1;
constexpr const char* kCellNames[kCells] = {"+", "-", "*", "/", "\\", "Mod", "^", "&", "= <> < > <= >="};

// ---- the expected cells --------------------------------------------------------------------------------
//
// One grid per operator: a row per left kind, its cells (one per right kind, in the order of kKinds) parted
// by "|".

using Grid = std::array<const char*, kKindCount>;

// What Variants give, and untyped locals: whole numbers stay whole (an Integer, a Long beside a Long), a
// Single or Double beside them gives a Double, a Currency a Currency; / and ^ give a Double; \ and Mod of a
// fraction a Long; + adds a text as a number; a Boolean held is -1. \ and Mod by Empty are Division by zero.
const Grid kVariants[kCells] = {
    {// +
     "Integer 400|Integer 207|Long 205|Double 202.5|Double 200.75|Currency 201.5|Integer 199|"  // Byte
     "Integer 203|Integer 200|Integer 206",
     "Integer 207|Integer 14|Long 12|Double 9.5|Double 7.75|Currency 8.5|Integer 6|Integer 10|"  // Integer
     "Integer 7|Integer 13",
     "Long 205|Long 12|Long 10|Double 7.5|Double 5.75|Currency 6.5|Long 4|Long 8|Long 5|Long 11",  // Long
     "Double 202.5|Double 9.5|Double 7.5|Double 5|Double 3.25|Double 4|Double 1.5|Double 5.5|"  // Single
     "Double 2.5|Double 8.5",
     "Double 200.75|Double 7.75|Double 5.75|Double 3.25|Double 1.5|Double 2.25|Double -0.25|"  // Double
     "Double 3.75|Double 0.75|Double 6.75",
     "Currency 201.5|Currency 8.5|Currency 6.5|Double 4|Double 2.25|Currency 3|Currency 0.5|"  // Currency
     "Currency 4.5|Currency 1.5|Currency 7.5",
     "Integer 199|Integer 6|Long 4|Double 1.5|Double -0.25|Currency 0.5|Integer -2|Integer 2|"  // Boolean
     "Integer -1|Integer 5",
     "Integer 203|Integer 10|Long 8|Double 5.5|Double 3.75|Currency 4.5|Integer 2|Integer 6|"  // Text
     "Integer 3|Integer 9",
     "Integer 200|Integer 7|Long 5|Double 2.5|Double 0.75|Currency 1.5|Integer -1|Integer 3|"  // Empty
     "Integer 0|Integer 6",
     "Integer 206|Integer 13|Long 11|Double 8.5|Double 6.75|Currency 7.5|Integer 5|Integer 9|"  // JavaInteger
     "Integer 6|Integer 12"},
    {// -
     "Integer 0|Integer 193|Long 195|Double 197.5|Double 199.25|Currency 198.5|Integer 201|"  // Byte
     "Integer 197|Integer 200|Integer 194",
     "Integer -193|Integer 0|Long 2|Double 4.5|Double 6.25|Currency 5.5|Integer 8|Integer 4|"  // Integer
     "Integer 7|Integer 1",
     "Long -195|Long -2|Long 0|Double 2.5|Double 4.25|Currency 3.5|Long 6|Long 2|Long 5|Long -1",  // Long
     "Double -197.5|Double -4.5|Double -2.5|Double 0|Double 1.75|Double 1|Double 3.5|Double -0.5|"  // Single
     "Double 2.5|Double -3.5",
     "Double -199.25|Double -6.25|Double -4.25|Double -1.75|Double 0|Double -0.75|Double 1.75|"  // Double
     "Double -2.25|Double 0.75|Double -5.25",
     "Currency -198.5|Currency -5.5|Currency -3.5|Double -1|Double 0.75|Currency 0|Currency 2.5|"  // Currency
     "Currency -1.5|Currency 1.5|Currency -4.5",
     "Integer -201|Integer -8|Long -6|Double -3.5|Double -1.75|Currency -2.5|Integer 0|"  // Boolean
     "Integer -4|Integer -1|Integer -7",
     "Integer -197|Integer -4|Long -2|Double 0.5|Double 2.25|Currency 1.5|Integer 4|Integer 0|"  // Text
     "Integer 3|Integer -3",
     "Integer -200|Integer -7|Long -5|Double -2.5|Double -0.75|Currency -1.5|Integer 1|"  // Empty
     "Integer -3|Integer 0|Integer -6",
     "Integer -194|Integer -1|Long 1|Double 3.5|Double 5.25|Currency 4.5|Integer 7|Integer 3|"  // JavaInteger
     "Integer 6|Integer 0"},
    {// *
     "Integer 40000|Integer 1400|Long 1000|Double 500|Double 150|Currency 300|Integer -200|"  // Byte
     "Integer 600|Integer 0|Integer 1200",
     "Integer 1400|Integer 49|Long 35|Double 17.5|Double 5.25|Currency 10.5|Integer -7|"  // Integer
     "Integer 21|Integer 0|Integer 42",
     "Long 1000|Long 35|Long 25|Double 12.5|Double 3.75|Currency 7.5|Long -5|Long 15|Long 0|"  // Long
     "Long 30",
     "Double 500|Double 17.5|Double 12.5|Double 6.25|Double 1.875|Double 3.75|Double -2.5|"  // Single
     "Double 7.5|Double 0|Double 15",
     "Double 150|Double 5.25|Double 3.75|Double 1.875|Double 0.5625|Double 1.125|Double -0.75|"  // Double
     "Double 2.25|Double 0|Double 4.5",
     "Currency 300|Currency 10.5|Currency 7.5|Double 3.75|Double 1.125|Currency 2.25|"  // Currency
     "Currency -1.5|Currency 4.5|Currency 0|Currency 9",
     "Integer -200|Integer -7|Long -5|Double -2.5|Double -0.75|Currency -1.5|Integer 1|"  // Boolean
     "Integer -3|Integer 0|Integer -6",
     "Integer 600|Integer 21|Long 15|Double 7.5|Double 2.25|Currency 4.5|Integer -3|Integer 9|"  // Text
     "Integer 0|Integer 18",
     "Integer 0|Integer 0|Long 0|Double 0|Double 0|Currency 0|Integer 0|Integer 0|Integer 0|"  // Empty
     "Integer 0",
     "Integer 1200|Integer 42|Long 30|Double 15|Double 4.5|Currency 9|Integer -6|Integer 18|"  // JavaInteger
     "Integer 0|Integer 36"},
    {// /
     "Double 1|Double 28.5714285714286|Double 40|Double 80|Double 266.666666666667|"  // Byte
     "Double 133.333333333333|Double -200|Double 66.6666666666667|Double Infinity|Double 33.3333333333333",
     "Double 0.035|Double 1|Double 1.4|Double 2.8|Double 9.33333333333333|"  // Integer
     "Double 4.66666666666667|Double -7|Double 2.33333333333333|Double Infinity|Double 1.16666666666667",
     "Double 0.025|Double 0.714285714285714|Double 1|Double 2|Double 6.66666666666667|"  // Long
     "Double 3.33333333333333|Double -5|Double 1.66666666666667|Double Infinity|Double 0.833333333333333",
     "Double 0.0125|Double 0.357142857142857|Double 0.5|Double 1|Double 3.33333333333333|"  // Single
     "Double 1.66666666666667|Double -2.5|Double 0.833333333333333|Double Infinity|Double 0.416666666666667",
     "Double 0.00375|Double 0.107142857142857|Double 0.15|Double 0.3|Double 1|Double 0.5|"  // Double
     "Double -0.75|Double 0.25|Double Infinity|Double 0.125",
     "Double 0.0075|Double 0.214285714285714|Double 0.3|Double 0.6|Double 2|Double 1|Double -1.5|"  // Currency
     "Double 0.5|Double Infinity|Double 0.25",
     "Double -0.005|Double -0.142857142857143|Double -0.2|Double -0.4|Double -1.33333333333333|"  // Boolean
     "Double -0.666666666666667|Double 1|Double -0.333333333333333|Double -Infinity|Double -0.166666666666667",
     "Double 0.015|Double 0.428571428571429|Double 0.6|Double 1.2|Double 4|Double 2|Double -3|"  // Text
     "Double 1|Double Infinity|Double 0.5",
     "Double 0|Double 0|Double 0|Double 0|Double 0|Double 0|Double 0|Double 0|Double NaN|Double 0",  // Empty
     "Double 0.03|Double 0.857142857142857|Double 1.2|Double 2.4|Double 8|Double 4|Double -6|"  // JavaInteger
     "Double 2|Double Infinity|Double 1"},
    {// \ (whole-number division)
     "Integer 1|Integer 28|Long 40|Long 100|Long 200|Long 100|Integer -200|Integer 66|"  // Byte
     "error Division by zero|Integer 33",
     "Integer 0|Integer 1|Long 1|Long 3|Long 7|Long 3|Integer -7|Integer 2|"  // Integer
     "error Division by zero|Integer 1",
     "Long 0|Long 0|Long 1|Long 2|Long 5|Long 2|Long -5|Long 1|error Division by zero|Long 0",  // Long
     "Long 0|Long 0|Long 0|Long 1|Long 2|Long 1|Long -2|Long 0|error Division by zero|Long 0",  // Single
     "Long 0|Long 0|Long 0|Long 0|Long 1|Long 0|Long -1|Long 0|error Division by zero|Long 0",  // Double
     "Long 0|Long 0|Long 0|Long 1|Long 2|Long 1|Long -2|Long 0|error Division by zero|Long 0",  // Currency
     "Integer 0|Integer 0|Long 0|Long 0|Long -1|Long 0|Integer 1|Integer 0|"  // Boolean
     "error Division by zero|Integer 0",
     "Integer 0|Integer 0|Long 0|Long 1|Long 3|Long 1|Integer -3|Integer 1|"  // Text
     "error Division by zero|Integer 0",
     "Integer 0|Integer 0|Long 0|Long 0|Long 0|Long 0|Integer 0|Integer 0|error Division by zero|"  // Empty
     "Integer 0",
     "Integer 0|Integer 0|Long 1|Long 3|Long 6|Long 3|Integer -6|Integer 2|"  // JavaInteger
     "error Division by zero|Integer 1"},
    {// Mod
     "Integer 0|Integer 4|Long 0|Long 0|Long 0|Long 0|Integer 0|Integer 2|error Division by zero|"  // Byte
     "Integer 2",
     "Integer 7|Integer 0|Long 2|Long 1|Long 0|Long 1|Integer 0|Integer 1|error Division by zero|"  // Integer
     "Integer 1",
     "Long 5|Long 5|Long 0|Long 1|Long 0|Long 1|Long 0|Long 2|error Division by zero|Long 5",  // Long
     "Long 2|Long 2|Long 2|Long 0|Long 0|Long 0|Long 0|Long 2|error Division by zero|Long 2",  // Single
     "Long 1|Long 1|Long 1|Long 1|Long 0|Long 1|Long 0|Long 1|error Division by zero|Long 1",  // Double
     "Long 2|Long 2|Long 2|Long 0|Long 0|Long 0|Long 0|Long 2|error Division by zero|Long 2",  // Currency
     "Integer -1|Integer -1|Long -1|Long -1|Long 0|Long -1|Integer 0|Integer -1|"  // Boolean
     "error Division by zero|Integer -1",
     "Integer 3|Integer 3|Long 3|Long 1|Long 0|Long 1|Integer 0|Integer 0|error Division by zero|"  // Text
     "Integer 3",
     "Integer 0|Integer 0|Long 0|Long 0|Long 0|Long 0|Integer 0|Integer 0|error Division by zero|"  // Empty
     "Integer 0",
     "Integer 6|Integer 6|Long 1|Long 0|Long 0|Long 0|Integer 0|Integer 0|error Division by zero|"  // JavaInteger
     "Integer 0"},
    {// ^
     "Double Infinity|Double 1.28E+16|Double 320000000000|Double 565685.424949238|"  // Byte
     "Double 53.1829589694499|Double 2828.42712474619|Double 0.005|Double 8000000|Double 1|"
     "Double 64000000000000",
     "Double 1.04618382913144E+169|Double 823543|Double 16807|Double 129.641814242165|"  // Integer
     "Double 4.30351707065885|Double 18.5202591774521|Double 0.142857142857143|Double 343|Double 1|"
     "Double 117649",
     "Double 6.22301527786114E+139|Double 78125|Double 3125|Double 55.9016994374947|"  // Long
     "Double 3.34370152488211|Double 11.1803398874989|Double 0.2|Double 125|Double 1|Double 15625",
     "Double 3.87259191484932E+79|Double 610.3515625|Double 97.65625|Double 9.88211768802619|"  // Single
     "Double 1.98817682191763|Double 3.95284707521047|Double 0.4|Double 15.625|Double 1|Double 244.140625",
     "Double 1.02861458579159E-25|Double 0.13348388671875|Double 0.2373046875|"  // Double
     "Double 0.487139289628747|Double 0.805927448867656|Double 0.649519052838329|Double 1.33333333333333|"
     "Double 0.421875|Double 1|Double 0.177978515625",
     "Double 1.65291991078821E+35|Double 17.0859375|Double 7.59375|Double 2.75567596063108|"  // Currency
     "Double 1.35540300541477|Double 1.83711730708738|Double 0.666666666666667|Double 3.375|Double 1|"
     "Double 11.390625",
     "Double 1|Double -1|Double -1|error Invalid procedure call or argument: -1 ^ 2.5|"  // Boolean
     "error Invalid procedure call or argument: -1 ^ 0.75|error Invalid procedure call or argument: -1 ^ 1.5|"
     "Double -1|Double -1|Double 1|Double 1",
     "Double 2.65613988875875E+95|Double 2187|Double 243|Double 15.5884572681199|"  // Text
     "Double 2.27950705695478|Double 5.19615242270663|Double 0.333333333333333|Double 27|Double 1|Double 729",
     "Double 0|Double 0|Double 0|Double 0|Double 0|Double 0|Double Infinity|Double 0|Double 1|"  // Empty
     "Double 0",
     "Double 4.26825223812027E+155|Double 279936|Double 7776|Double 88.1816307401944|"  // JavaInteger
     "Double 3.83365862547763|Double 14.6969384566991|Double 0.166666666666667|Double 216|Double 1|"
     "Double 46656"},
    {// &
     "String 200200|String 2007|String 2005|String 2002.5|String 2000.75|String 2001.5|"  // Byte
     "String 200True|String 2003|String 200|String 2006",
     "String 7200|String 77|String 75|String 72.5|String 70.75|String 71.5|String 7True|"  // Integer
     "String 73|String 7|String 76",
     "String 5200|String 57|String 55|String 52.5|String 50.75|String 51.5|String 5True|"  // Long
     "String 53|String 5|String 56",
     "String 2.5200|String 2.57|String 2.55|String 2.52.5|String 2.50.75|String 2.51.5|"  // Single
     "String 2.5True|String 2.53|String 2.5|String 2.56",
     "String 0.75200|String 0.757|String 0.755|String 0.752.5|String 0.750.75|String 0.751.5|"  // Double
     "String 0.75True|String 0.753|String 0.75|String 0.756",
     "String 1.5200|String 1.57|String 1.55|String 1.52.5|String 1.50.75|String 1.51.5|"  // Currency
     "String 1.5True|String 1.53|String 1.5|String 1.56",
     "String True200|String True7|String True5|String True2.5|String True0.75|String True1.5|"  // Boolean
     "String TrueTrue|String True3|String True|String True6",
     "String 3200|String 37|String 35|String 32.5|String 30.75|String 31.5|String 3True|"  // Text
     "String 33|String 3|String 36",
     "String 200|String 7|String 5|String 2.5|String 0.75|String 1.5|String True|String 3|"  // Empty
     "String |String 6",
     "String 6200|String 67|String 65|String 62.5|String 60.75|String 61.5|String 6True|"  // JavaInteger
     "String 63|String 6|String 66"},
    {// = <> < > <= >=
     "TFFFTT|FTFTFT|FTFTFT|FTFTFT|FTFTFT|FTFTFT|FTFTFT|FTFTFT|FTFTFT|FTFTFT",  // Byte
     "FTTFTF|TFFFTT|FTFTFT|FTFTFT|FTFTFT|FTFTFT|FTFTFT|FTFTFT|FTFTFT|FTFTFT",  // Integer
     "FTTFTF|FTTFTF|TFFFTT|FTFTFT|FTFTFT|FTFTFT|FTFTFT|FTFTFT|FTFTFT|FTTFTF",  // Long
     "FTTFTF|FTTFTF|FTTFTF|TFFFTT|FTFTFT|FTFTFT|FTFTFT|FTTFTF|FTFTFT|FTTFTF",  // Single
     "FTTFTF|FTTFTF|FTTFTF|FTTFTF|TFFFTT|FTTFTF|FTFTFT|FTTFTF|FTFTFT|FTTFTF",  // Double
     "FTTFTF|FTTFTF|FTTFTF|FTTFTF|FTFTFT|TFFFTT|FTFTFT|FTTFTF|FTFTFT|FTTFTF",  // Currency
     "FTTFTF|FTTFTF|FTTFTF|FTTFTF|FTTFTF|FTTFTF|TFFFTT|FTTFTF|FTTFTF|FTTFTF",  // Boolean
     "FTTFTF|FTTFTF|FTTFTF|FTFTFT|FTFTFT|FTFTFT|FTFTFT|TFFFTT|FTFTFT|FTTFTF",  // Text
     "FTTFTF|FTTFTF|FTTFTF|FTTFTF|FTTFTF|FTTFTF|FTFTFT|FTTFTF|TFFFTT|FTTFTF",  // Empty
     "FTTFTF|FTTFTF|FTFTFT|FTFTFT|FTFTFT|FTFTFT|FTFTFT|FTFTFT|FTFTFT|TFFFTT"},  // JavaInteger
};

// A typed Boolean beside an untyped local or a Variant: it counts 1. Per operator the row "Boolean op x"
// and the column "x op Boolean", x of every kind (a Boolean x held in a Variant).
struct BooleanCells {
  const char* row;
  const char* column;
};
const BooleanCells kTypedBoolean[kCells] = {
    {// +: Boolean + x, then x + Boolean
     "Integer 201|Integer 8|Long 6|Double 3.5|Double 1.75|Currency 2.5|Integer 0|Integer 4|Integer 1|"
     "Integer 7",
     "Integer 201|Integer 8|Long 6|Double 3.5|Double 1.75|Currency 2.5|Integer 0|Integer 4|Integer 1|"
     "Integer 7"},
    {// -: Boolean - x, then x - Boolean
     "Integer -199|Integer -6|Long -4|Double -1.5|Double 0.25|Currency -0.5|Integer 2|Integer -2|Integer 1|"
     "Integer -5",
     "Integer 199|Integer 6|Long 4|Double 1.5|Double -0.25|Currency 0.5|Integer -2|Integer 2|Integer -1|"
     "Integer 5"},
    {// *: Boolean * x, then x * Boolean
     "Integer 200|Integer 7|Long 5|Double 2.5|Double 0.75|Currency 1.5|Integer -1|Integer 3|Integer 0|"
     "Integer 6",
     "Integer 200|Integer 7|Long 5|Double 2.5|Double 0.75|Currency 1.5|Integer -1|Integer 3|Integer 0|"
     "Integer 6"},
    {// /: Boolean / x, then x / Boolean
     "Double 0.005|Double 0.142857142857143|Double 0.2|Double 0.4|Double 1.33333333333333|"
     "Double 0.666666666666667|Double -1|Double 0.333333333333333|Double Infinity|Double 0.166666666666667",
     "Double 200|Double 7|Double 5|Double 2.5|Double 0.75|Double 1.5|Double -1|Double 3|Double 0|Double 6"},
    {// \ (whole-number division): Boolean \ x, then x \ Boolean
     "Integer 0|Integer 0|Long 0|Long 0|Long 1|Long 0|Integer -1|Integer 0|error Division by zero|Integer 0",
     "Integer 200|Integer 7|Long 5|Long 2|Long 1|Long 2|Integer -1|Integer 3|Integer 0|Integer 6"},
    {// Mod: Boolean Mod x, then x Mod Boolean
     "Integer 1|Integer 1|Long 1|Long 1|Long 0|Long 1|Integer 0|Integer 1|error Division by zero|Integer 1",
     "Integer 0|Integer 0|Long 0|Long 0|Long 0|Long 0|Integer 0|Integer 0|Integer 0|Integer 0"},
    {// ^: Boolean ^ x, then x ^ Boolean
     "Double 1|Double 1|Double 1|Double 1|Double 1|Double 1|Double 1|Double 1|Double 1|Double 1",
     "Double 200|Double 7|Double 5|Double 2.5|Double 0.75|Double 1.5|Double -1|Double 3|Double 0|Double 6"},
    {// &: Boolean & x, then x & Boolean
     "String True200|String True7|String True5|String True2.5|String True0.75|String True1.5|String TrueTrue|"
     "String True3|String True|String True6",
     "String 200True|String 7True|String 5True|String 2.5True|String 0.75True|String 1.5True|String TrueTrue|"
     "String 3True|String True|String 6True"},
    {// = <> < > <= >=: Boolean cmp x, then x cmp Boolean
     "FTTFTF|FTTFTF|FTTFTF|FTTFTF|FTFTFT|FTTFTF|TFFFTT|FTTFTF|FTFTFT|FTTFTF",
     "FTFTFT|FTFTFT|FTFTFT|FTFTFT|FTTFTF|FTFTFT|TFFFTT|FTFTFT|FTTFTF|FTFTFT"},
};

// Typed variables alone (the kinds they hold: all but the text and Empty; a Java Integer held in an Object
// is read by its value, as a Variant holding it is).
const std::array<const char*, kKindCount - 2> kTyped[kCells] = {
    {// +
     "Byte 144|Integer 207|Long 205|Single 202.5|Double 200.75|Currency 201.5|Integer 201|"  // Byte
     "Integer 206",
     "Integer 207|Integer 14|Long 12|Single 9.5|Double 7.75|Currency 8.5|Integer 8|Integer 13",  // Integer
     "Long 205|Long 12|Long 10|Double 7.5|Double 5.75|Currency 6.5|Long 6|Long 11",  // Long
     "Single 202.5|Single 9.5|Double 7.5|Single 5|Double 3.25|Double 4|Single 3.5|Double 8.5",  // Single
     "Double 200.75|Double 7.75|Double 5.75|Double 3.25|Double 1.5|Double 2.25|Double 1.75|"  // Double
     "Double 6.75",
     "Currency 201.5|Currency 8.5|Currency 6.5|Double 4|Double 2.25|Currency 3|Currency 2.5|"  // Currency
     "Currency 7.5",
     "Integer 201|Integer 8|Long 6|Single 3.5|Double 1.75|Currency 2.5|Integer 2|Integer 7",  // Boolean
     "Integer 206|Integer 13|Long 11|Double 8.5|Double 6.75|Currency 7.5|Integer 7|Integer 12"},  // JavaInteger
    {// -
     "Byte 0|Integer 193|Long 195|Single 197.5|Double 199.25|Currency 198.5|Integer 199|Integer 194",  // Byte
     "Integer -193|Integer 0|Long 2|Single 4.5|Double 6.25|Currency 5.5|Integer 6|Integer 1",  // Integer
     "Long -195|Long -2|Long 0|Double 2.5|Double 4.25|Currency 3.5|Long 4|Long -1",  // Long
     "Single -197.5|Single -4.5|Double -2.5|Single 0|Double 1.75|Double 1|Single 1.5|Double -3.5",  // Single
     "Double -199.25|Double -6.25|Double -4.25|Double -1.75|Double 0|Double -0.75|Double -0.25|"  // Double
     "Double -5.25",
     "Currency -198.5|Currency -5.5|Currency -3.5|Double -1|Double 0.75|Currency 0|Currency 0.5|"  // Currency
     "Currency -4.5",
     "Integer -199|Integer -6|Long -4|Single -1.5|Double 0.25|Currency -0.5|Integer 0|Integer -5",  // Boolean
     "Integer -194|Integer -1|Long 1|Double 3.5|Double 5.25|Currency 4.5|Integer 5|Integer 0"},  // JavaInteger
    {// *
     "Byte 64|Integer 1400|Long 1000|Single 500|Double 150|Currency 300|Integer 200|Integer 1200",  // Byte
     "Integer 1400|Integer 49|Long 35|Single 17.5|Double 5.25|Currency 10.5|Integer 7|Integer 42",  // Integer
     "Long 1000|Long 35|Long 25|Double 12.5|Double 3.75|Currency 7.5|Long 5|Long 30",  // Long
     "Single 500|Single 17.5|Double 12.5|Single 6.25|Double 1.875|Double 3.75|Single 2.5|"  // Single
     "Double 15",
     "Double 150|Double 5.25|Double 3.75|Double 1.875|Double 0.5625|Double 1.125|Double 0.75|"  // Double
     "Double 4.5",
     "Currency 300|Currency 10.5|Currency 7.5|Double 3.75|Double 1.125|Currency 2.25|"  // Currency
     "Currency 1.5|Currency 9",
     "Integer 200|Integer 7|Long 5|Single 2.5|Double 0.75|Currency 1.5|Integer 1|Integer 6",  // Boolean
     "Integer 1200|Integer 42|Long 30|Double 15|Double 4.5|Currency 9|Integer 6|Integer 36"},  // JavaInteger
    {// /
     "Single 1|Double 28.5714285714286|Double 40|Single 80|Double 266.666666666667|"  // Byte
     "Double 133.333333333333|Double 200|Double 33.3333333333333",
     "Double 0.035|Double 1|Double 1.4|Single 2.8|Double 9.33333333333333|"  // Integer
     "Double 4.66666666666667|Double 7|Double 1.16666666666667",
     "Double 0.025|Double 0.714285714285714|Double 1|Double 2|Double 6.66666666666667|"  // Long
     "Double 3.33333333333333|Double 5|Double 0.833333333333333",
     "Single 0.0125|Single 0.3571429|Double 0.5|Single 1|Double 3.33333333333333|"  // Single
     "Double 1.66666666666667|Single 2.5|Double 0.416666666666667",
     "Double 0.00375|Double 0.107142857142857|Double 0.15|Double 0.3|Double 1|Double 0.5|"  // Double
     "Double 0.75|Double 0.125",
     "Double 0.0075|Double 0.214285714285714|Double 0.3|Double 0.6|Double 2|Double 1|Double 1.5|"  // Currency
     "Double 0.25",
     "Double 0.005|Double 0.142857142857143|Double 0.2|Single 0.4|Double 1.33333333333333|"  // Boolean
     "Double 0.666666666666667|Double 1|Double 0.166666666666667",
     "Double 0.03|Double 0.857142857142857|Double 1.2|Double 2.4|Double 8|Double 4|Double 6|"  // JavaInteger
     "Double 1"},
    {// \ (whole-number division)
     "Long 1|Long 28|Long 40|Long 100|Long 200|Long 100|Long 200|Integer 33",  // Byte
     "Long 0|Long 1|Long 1|Long 3|Long 7|Long 3|Long 7|Integer 1",  // Integer
     "Long 0|Long 0|Long 1|Long 2|Long 5|Long 2|Long 5|Long 0",  // Long
     "Long 0|Long 0|Long 0|Long 1|Long 2|Long 1|Long 2|Long 0",  // Single
     "Long 0|Long 0|Long 0|Long 0|Long 1|Long 0|Long 1|Long 0",  // Double
     "Long 0|Long 0|Long 0|Long 1|Long 2|Long 1|Long 2|Long 0",  // Currency
     "Long 0|Long 0|Long 0|Long 0|Long 1|Long 0|Long 1|Integer 0",  // Boolean
     "Integer 0|Integer 0|Long 1|Long 3|Long 6|Long 3|Integer 6|Integer 1"},  // JavaInteger
    {// Mod
     "Byte 0|Integer 4|Long 0|Long 0|Long 0|Long 0|Integer 0|Integer 2",  // Byte
     "Integer 7|Integer 0|Long 2|Long 1|Long 0|Long 1|Integer 0|Integer 1",  // Integer
     "Long 5|Long 5|Long 0|Long 1|Long 0|Long 1|Long 0|Long 5",  // Long
     "Long 2|Long 2|Long 2|Long 0|Long 0|Long 0|Long 0|Long 2",  // Single
     "Long 1|Long 1|Long 1|Long 1|Long 0|Long 1|Long 0|Long 1",  // Double
     "Long 2|Long 2|Long 2|Long 0|Long 0|Long 0|Long 0|Long 2",  // Currency
     "Integer 1|Integer 1|Long 1|Long 1|Long 0|Long 1|Integer 0|Integer 1",  // Boolean
     "Integer 6|Integer 6|Long 1|Long 0|Long 0|Long 0|Integer 0|Integer 0"},  // JavaInteger
    {// ^
     "Double Infinity|Double 1.28E+16|Double 320000000000|Double 565685.424949238|"  // Byte
     "Double 53.1829589694499|Double 2828.42712474619|Double 200|Double 64000000000000",
     "Double 1.04618382913144E+169|Double 823543|Double 16807|Double 129.641814242165|"  // Integer
     "Double 4.30351707065885|Double 18.5202591774521|Double 7|Double 117649",
     "Double 6.22301527786114E+139|Double 78125|Double 3125|Double 55.9016994374947|"  // Long
     "Double 3.34370152488211|Double 11.1803398874989|Double 5|Double 15625",
     "Double 3.87259191484932E+79|Double 610.3515625|Double 97.65625|Double 9.88211768802619|"  // Single
     "Double 1.98817682191763|Double 3.95284707521047|Double 2.5|Double 244.140625",
     "Double 1.02861458579159E-25|Double 0.13348388671875|Double 0.2373046875|"  // Double
     "Double 0.487139289628747|Double 0.805927448867656|Double 0.649519052838329|Double 0.75|"
     "Double 0.177978515625",
     "Double 1.65291991078821E+35|Double 17.0859375|Double 7.59375|Double 2.75567596063108|"  // Currency
     "Double 1.35540300541477|Double 1.83711730708738|Double 1.5|Double 11.390625",
     "Double 1|Double 1|Double 1|Double 1|Double 1|Double 1|Double 1|Double 1",  // Boolean
     "Double 4.26825223812027E+155|Double 279936|Double 7776|Double 88.1816307401944|"  // JavaInteger
     "Double 3.83365862547763|Double 14.6969384566991|Double 6|Double 46656"},
    {// &
     "String 200200|String 2007|String 2005|String 2002.5|String 2000.75|String 2001.5|"  // Byte
     "String 200True|String 2006",
     "String 7200|String 77|String 75|String 72.5|String 70.75|String 71.5|String 7True|String 76",  // Integer
     "String 5200|String 57|String 55|String 52.5|String 50.75|String 51.5|String 5True|String 56",  // Long
     "String 2.5200|String 2.57|String 2.55|String 2.52.5|String 2.50.75|String 2.51.5|"  // Single
     "String 2.5True|String 2.56",
     "String 0.75200|String 0.757|String 0.755|String 0.752.5|String 0.750.75|String 0.751.5|"  // Double
     "String 0.75True|String 0.756",
     "String 1.5200|String 1.57|String 1.55|String 1.52.5|String 1.50.75|String 1.51.5|"  // Currency
     "String 1.5True|String 1.56",
     "String True200|String True7|String True5|String True2.5|String True0.75|String True1.5|"  // Boolean
     "String TrueTrue|String True6",
     "String 6200|String 67|String 65|String 62.5|String 60.75|String 61.5|String 6True|String 66"},  // JavaInteger
    {// = <> < > <= >=
     "TFFFTT|FTFTFT|FTFTFT|FTFTFT|FTFTFT|FTFTFT|FTFTFT|FTFTFT",  // Byte
     "FTTFTF|TFFFTT|FTFTFT|FTFTFT|FTFTFT|FTFTFT|FTFTFT|FTFTFT",  // Integer
     "FTTFTF|FTTFTF|TFFFTT|FTFTFT|FTFTFT|FTFTFT|FTFTFT|FTTFTF",  // Long
     "FTTFTF|FTTFTF|FTTFTF|TFFFTT|FTFTFT|FTFTFT|FTFTFT|FTTFTF",  // Single
     "FTTFTF|FTTFTF|FTTFTF|FTTFTF|TFFFTT|FTTFTF|FTTFTF|FTTFTF",  // Double
     "FTTFTF|FTTFTF|FTTFTF|FTTFTF|FTFTFT|TFFFTT|FTFTFT|FTTFTF",  // Currency
     "FTTFTF|FTTFTF|FTTFTF|FTTFTF|FTFTFT|FTTFTF|TFFFTT|FTTFTF",  // Boolean
     "FTTFTF|FTTFTF|FTFTFT|FTFTFT|FTFTFT|FTFTFT|FTFTFT|TFFFTT"},  // JavaInteger
};

// ---- the program -------------------------------------------------------------------------------------

bool typedKind(size_t k) { return kKinds[k].type != nullptr; }
bool boolean(size_t k) { return std::string(kKinds[k].name) == "Boolean"; }

// The statement that gives variable `name` the kind's value; "" for Empty.
std::string given(size_t k, const std::string& name, bool typed) {
  const Kind& kind = kKinds[k];
  if (!kind.value) return {};
  const bool object = typed && std::string(kind.type) == "Object";
  return std::string(object ? "Set " : "") + name + " = " + kind.value;
}

// A Function `name` of the parameters and declarations given, whose result is the cells of a op b: each
// operator's TypeName and value (stored first into an untyped local of its own when `stored`), then the
// comparisons. \ and Mod by Empty raise Division by zero, and ^ of a Boolean held as -1 to a fraction
// Invalid procedure call: with `emptyDivisor` and `negativeBase` they are computed by twins of the Function
// with a handler (a procedure with On Error keeps its untyped locals as Variants).
void addProcedure(std::ostringstream& p, const std::string& name, const std::string& parameters,
                  const std::string& declarations, const std::vector<std::string>& givens, bool stored,
                  bool emptyDivisor, bool negativeBase = false, const std::string& a = "a",
                  const std::string& b = "b") {
  const auto guarded = [&](const std::string& op) {
    return (emptyDivisor && (op == "\\" || op == "Mod")) || (negativeBase && op == "^");
  };
  const auto head = [&](const std::string& function) {
    p << "Private Function " << function << "(" << parameters << ") As String\n";
    if (!declarations.empty()) p << "   Dim " << declarations << "\n";
    for (const std::string& g : givens) {
      if (!g.empty()) p << "   " << g << "\n";
    }
  };
  head(name);
  if (stored) p << "   Dim r0, r1, r2, r3, r4, r5, r6, r7\n";
  p << "   Dim s As String\n";
  for (size_t i = 0; i < std::size(kOperators); ++i) {
    const std::string op = kOperators[i];
    if (guarded(op)) {
      p << "   s = s & \"|\" & " << name << "_" << i << "(" << (parameters.empty() ? "" : "a, b") << ")\n";
    } else if (stored) {
      p << "   r" << i << " = " << a << " " << op << " " << b << "\n   s = s & \"|\" & tn(r" << i << ")\n";
    } else {
      p << "   s = s & \"|\" & tn(" << a << " " << op << " " << b << ")\n";
    }
  }
  p << "   s = s & \"|\"";
  for (const char* c : kComparisons) p << " & tf(" << a << " " << c << " " << b << ")";
  p << "\n   " << name << " = s\nEnd Function\n\n";
  for (size_t i = 0; i < std::size(kOperators); ++i) {
    const std::string op = kOperators[i];
    if (!guarded(op)) continue;
    const std::string twin = name + "_" + std::to_string(i);
    head(twin);
    p << "   On Error GoTo failed\n   " << twin << " = tn(" << a << " " << op << " " << b
      << ")\n   Exit Function\nfailed:\n   " << twin
      << " = \"error \" & Err.getMessage()\nEnd Function\n\n";
  }
}

struct Call {
  std::string road;
  size_t left, right;
  std::string expression;
};

const char* const kHelpers = R"(Import java#lang#System
Import java#util#ArrayList

Private numbers As ArrayList

Private Function tn(ByVal v) As String
   tn = TypeName(v) & " " & v
End Function

Private Function tf(ByVal v) As String
   If TypeName(v) <> "Boolean" Then
      tf = "?" & TypeName(v)
   ElseIf v Then
      tf = "T"
   Else
      tf = "F"
   End If
End Function

)";

// The Integer's end on each road (a typed Integer wraps), and For counters stepping past it: a typed
// Integer counter ends after its largest value (wrapped); an untyped or Variant one becomes a Long, up,
// down and when the loop changes it, with or without On Error.
const char* const kEnds = R"(Private Function ends(ByVal v As Variant) As String
   Dim i As Integer, u
   i = 2147483647
   u = 2147483647
   ends = tn(i + 1) & "|" & tn(-i - 2) & "|" & tn(i * 2) & "|" & tn(u + 1) & "|" & tn(-u - 2) & "|" & tn(u * 2) & _
          "|" & tn(v + 1) & "|" & tn(-v - 2) & "|" & tn(v * 2)
End Function

Private Function counters() As String
   Dim i As Integer, u, v As Variant, s As String
   For i = 2147483646 To 2147483647
   Next i
   For u = 2147483646 To 2147483647
   Next u
   For v = -2147483647 To -2147483647 - 1 Step -1
   Next v
   s = tn(i) & "|" & tn(u) & "|" & tn(v)
   For u = 1 To 2147483647
      If u = 3 Then u = 2147483646
   Next u
   counters = s & "|" & tn(u)
End Function

Private Function guardedCounters() As String
   Dim i As Integer, u, v As Variant, s As String
   On Error GoTo failed
   For i = 2147483646 To 2147483647
   Next i
   For u = 2147483646 To 2147483647
   Next u
   For v = -2147483647 To -2147483647 - 1 Step -1
   Next v
   s = tn(i) & "|" & tn(u) & "|" & tn(v)
   For u = 1 To 2147483647
      If u = 3 Then u = 2147483646
   Next u
   guardedCounters = s & "|" & tn(u)
   Exit Function
failed:
   guardedCounters = "failed"
End Function

)";

// A typed Single beside an Integer, a Byte or a Boolean computes a Single, as classic Visual Basic's beside its
// Integer: the price of 19.99 times 7 is the Single 139.93 wherever it goes, and 0.1 times 3 the Single 0.3;
// a whole number written out is such an Integer too (s * 2, s / 2, s * 40000). Beside a Long it is a
// Double, and two whole numbers still divide into a Double. A Single of 16777216 plus the Integer 1 is that
// Single again, so it equals 16777217 in a comparison and a Case, as it does in classic Visual Basic.
const char* const kWidths = R"(Private Function widths() As String
   Dim s As Single, q As Integer, y As Byte, b As Boolean, l As Long
   Dim t As Single, d As Double, c As String, u, v As Variant
   s = 19.99
   q = 7
   y = 7
   b = True
   l = 7
   u = s * q
   v = s * q
   t = s * q
   d = s * q
   widths = tn(s * q) & "|" & tn(u) & "|" & tn(v) & "|" & tn(t) & "|" & tn(d) & "|" & tn(s * y) & "|" & tn(s - b) & _
            "|" & tn(s / q) & "|" & tn(y / s) & "|" & tn(s / b) & "|" & tn(s * l) & "|" & tn(q / 2) & "|" & tn(q / y)
   s = 0.1
   q = 3
   widths = widths & "|" & tn(s * q) & "|" & tn(s * 2) & "|" & tn(s / 2) & "|" & tn(2 - s) & "|" & tn(s * 40000) & _
            "|" & tn(s * 2&) & "|" & tf(s = 0.1)
   s = 16777216
   q = 16777217
   Select Case s
   Case q
      c = "Case q"
   Case Else
      c = "Case Else"
   End Select
   widths = widths & "|" & tn(s + 1) & "|" & tf(s = q) & "|" & tf(s + 1 > s) & "|" & c
End Function

)";

const char* const kWidthsExpected =
    "widths|Single 139.93|Single 139.93|Single 139.93|Single 139.93|Double 139.929992675781|Single 139.93|"
    "Single 18.99|Single 2.855714|Single 0.3501751|Single 19.99|Double 139.929998397827|Double 3.5|Double 1|"
    "Single 0.3|Single 0.2|Single 0.05|Single 1.9|Single 4000|Double 0.200000002980232|F|"
    "Single 1.677722E+07|T|F|Case q";

const char* const kEndsExpected =
    "ends|Integer -2147483648|Integer 2147483647|Integer -2|Long 2147483648|Long -2147483649|Long 4294967294"
    "|Long 2147483648|Long -2147483649|Long 4294967294\n"
    "counters|Integer -2147483648|Long 2147483648|Long -2147483649|Long 2147483648\n"
    "counters|Integer -2147483648|Long 2147483648|Long -2147483649|Long 2147483648\n";

std::string program(std::vector<Call>& calls) {
  std::ostringstream p;
  p << kHelpers << kEnds << kWidths;
  const auto k = [](size_t i) { return std::to_string(i); };
  for (size_t i = 0; i < kKindCount; ++i) {
    for (size_t j = 0; j < kKindCount; ++j) {
      const bool emptyDivisor = kKinds[j].value == nullptr;
      if (typedKind(i) && typedKind(j)) {
        const std::string name = "typed" + k(i) + "_" + k(j);
        addProcedure(p, name, "", std::string("a As ") + kKinds[i].type + ", b As " + kKinds[j].type,
                     {given(i, "a", true), given(j, "b", true)}, false, false);
        calls.push_back({"typed", i, j, name + "()"});
      }
      const std::string untyped = "untyped" + k(i) + "_" + k(j);
      addProcedure(p, untyped, "", "a, b", {given(i, "a", false), given(j, "b", false)}, true, emptyDivisor,
                   boolean(i));
      calls.push_back({"untyped", i, j, untyped + "()"});
      calls.push_back({"variant", i, j, "variants(held(" + k(i) + "), held(" + k(j) + "))"});
      if (typedKind(i)) {
        const std::string name = "typedUntyped" + k(i) + "_" + k(j);
        addProcedure(p, name, "", std::string("a As ") + kKinds[i].type + ", b",
                     {given(i, "a", true), given(j, "b", false)}, true, emptyDivisor);
        calls.push_back({"typed-untyped", i, j, name + "()"});
        calls.push_back({"typed-variant", i, j, "typedVariant" + k(i) + "(held(" + k(i) + "), held(" + k(j) + "))"});
      }
      if (typedKind(j)) {
        const std::string name = "untypedTyped" + k(i) + "_" + k(j);
        addProcedure(p, name, "", std::string("a, b As ") + kKinds[j].type,
                     {given(i, "a", false), given(j, "b", true)}, true, false, boolean(i));
        calls.push_back({"untyped-typed", i, j, name + "()"});
        calls.push_back({"variant-typed", i, j, "variantTyped" + k(j) + "(held(" + k(i) + "), held(" + k(j) + "))"});
      }
    }
  }
  addProcedure(p, "variants", "ByVal a As Variant, ByVal b As Variant", "", {}, false, true, true);
  for (size_t i = 0; i < kKindCount; ++i) {
    if (!typedKind(i)) continue;
    addProcedure(p, "typedVariant" + k(i), std::string("ByVal a As ") + kKinds[i].type + ", ByVal b As Variant", "",
                 {}, false, true);
    addProcedure(p, "variantTyped" + k(i), std::string("ByVal a As Variant, ByVal b As ") + kKinds[i].type, "", {},
                 false, false, true);
  }
  p << "Private Function held(ByVal k As Integer) As Variant\n   Select Case k\n";
  for (size_t i = 0; i < kKindCount; ++i) {
    if (kKinds[i].value) p << "   Case " << i << "\n      " << given(i, "held", false) << "\n";
  }
  p << "   End Select\nEnd Function\n\n";
  p << "Public Sub main(ByJava args() as String)\n   numbers = New ArrayList()\n   numbers.add(6)\n";
  p << "   System.out.println(\"ends|\" & ends(2147483647))\n";
  p << "   System.out.println(\"counters|\" & counters())\n";
  p << "   System.out.println(\"counters|\" & guardedCounters())\n";
  p << "   System.out.println(\"widths|\" & widths())\n";
  for (const Call& c : calls) {
    p << "   System.out.println(\"" << c.road << " " << kKinds[c.left].name << " " << kKinds[c.right].name << "\" & "
      << c.expression << ")\n";
  }
  p << "End Sub\n";
  return p.str();
}

std::vector<std::string> split(const std::string& text, char by) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, by)) parts.push_back(part);
  if (!text.empty() && text.back() == by) parts.emplace_back();
  return parts;
}

// The expected cell of one case: a cell of a grid row in the order of kKinds, or of the typed kinds.
std::string cellOf(const char* row, size_t at) {
  const std::vector<std::string> cells = split(row, '|');
  return at < cells.size() ? cells[at] : "(no such cell)";
}

size_t typedIndex(size_t k) {
  size_t at = 0;
  for (size_t i = 0; i < k; ++i) at += typedKind(i) ? 1 : 0;
  return at;
}

std::string expected(const Call& c, size_t cell) {
  if (c.road == "typed") return cellOf(kTyped[cell][typedIndex(c.left)], typedIndex(c.right));
  const bool booleanLeft = (c.road == "typed-untyped" || c.road == "typed-variant") && c.left == kBoolean;
  const bool booleanRight = (c.road == "untyped-typed" || c.road == "variant-typed") && c.right == kBoolean;
  if (booleanLeft) return cellOf(kTypedBoolean[cell].row, c.right);
  if (booleanRight) return cellOf(kTypedBoolean[cell].column, c.left);
  return cellOf(kVariants[cell][c.left], c.right);
}

// Builds the program as the module Main with the command-line build and runs it on the JVM: the lines it
// printed, or none with the failure added.
std::vector<std::string> builtAndRun(const std::string& program, const char* folderName) {
  const zantro::corpus::TemporaryFolder folder(folderName);
  const fs::path& work = folder.path;
  std::string code;
  for (char c : program) code += c == '\n' ? std::string("\r\n") : std::string(1, c);
  zantro::corpus::writeProject({{"Module", "Main", code}}, work / "project", "p.zan", "P", false);
  const std::string zantro = (fs::path(ZANTRO_PROGRAM_DIR) / "zantro").string();
  const std::string project = "-projectpath=" + (work / "project" / "p.zan").string();
  if (runCommandTo(shellQuoted(zantro) + " " + shellQuoted(project) + " " + shellQuoted("-d=" + (work / "out").string()),
                   work / "build.txt") != 0) {
    ADD_FAILURE() << readText(work / "build.txt") << readText(work / "out" / "build.log");
    return {};
  }
  const std::string classPath = (work / "out").string() + ":" + ZANTRO_PROGRAM_DIR + "/Zantro.jar";
  if (runCommandTo("java -Xverify:all -cp " + shellQuoted(classPath) + " Main", work / "run.txt") != 0) {
    ADD_FAILURE() << readText(work / "run.txt");
    return {};
  }
  return split(readText(work / "run.txt"), '\n');
}

TEST(OperatorRoads, eachOperatorOfEachPairOfKindsGivesTheReadmesKindAndValueOnEveryRoad) {
  std::vector<Call> calls;
  const std::vector<std::string> lines = builtAndRun(program(calls), "zantro_operator_roads");
  ASSERT_GE(lines.size(), 4 + calls.size());
  EXPECT_EQ(kEndsExpected, lines[0] + "\n" + lines[1] + "\n" + lines[2] + "\n");
  EXPECT_EQ(kWidthsExpected, lines[3]);

  int wrong = 0;
  for (size_t n = 0; n < calls.size(); ++n) {
    const Call& c = calls[n];
    const std::string head = c.road + " " + kKinds[c.left].name + " " + kKinds[c.right].name;
    const std::vector<std::string> cells = split(lines[4 + n], '|');
    ASSERT_EQ(cells.size(), kCells + 1) << lines[4 + n];
    ASSERT_EQ(cells[0], head);
    for (size_t cell = 0; cell < kCells; ++cell) {
      const std::string want = expected(c, cell);
      if (cells[cell + 1] == want) continue;
      ++wrong;
      ADD_FAILURE() << head << ", " << kCellNames[cell] << ": " << cells[cell + 1] << " where the rule gives " << want;
    }
  }
  EXPECT_EQ(0, wrong);
}

// ---- constants ----------------------------------------------------------------------------------------
//
// A constant is the value it names: an untyped Const takes the type of its value (a text a String, a
// whole number an Integer, a number with a point a Double, True a Boolean, an expression of constants, as
// CByte(200) is, its result's type), so each operator gives of it what it gives of that value written
// out, beside another constant, a typed variable or an untyped local, a constant of the module or of the
// procedure alike. A value written out is a typed variable of its type: alone and beside typed variables
// it gives kTyped, beside an untyped local what a typed variable gives there (kVariants, kTypedBoolean);
// a text written out, which no typed variable holds, is held to its constant only. A typed Const is a
// typed variable of its type.

bool constantKind(size_t k) { return kKinds[k].value && std::string(kKinds[k].type ? kKinds[k].type : "") != "Object"; }

// The helpers and, for each kind with a value, the module's untyped constant of it (k3) and, for a typed
// kind, its typed constant (t3).
std::string constantsHead() {
  std::ostringstream p;
  p << kHelpers;
  for (size_t i = 0; i < kKindCount; ++i) {
    if (!constantKind(i)) continue;
    p << "Const k" << i << " = " << kKinds[i].value << "\n";
    if (typedKind(i)) p << "Const t" << i << " As " << kKinds[i].type << " = " << kKinds[i].value << "\n";
  }
  p << "\n";
  return p.str();
}

// Each road of values written out ("literal" for the value, "const" for the module's constant of it),
// beside the same road of constants.
std::string constantsProgram(std::vector<Call>& calls) {
  std::ostringstream p;
  p << constantsHead();
  const auto k = [](size_t i) { return std::to_string(i); };
  const auto add = [&](const std::string& road, size_t i, size_t j, const std::string& declarations,
                       const std::vector<std::string>& givens, const std::string& a, const std::string& b,
                       bool emptyDivisor = false, bool negativeBase = false) {
    const std::string name = "road" + std::to_string(calls.size());
    addProcedure(p, name, "", declarations, givens, false, emptyDivisor, negativeBase, a, b);
    calls.push_back({road, i, j, name + "()"});
  };
  for (size_t i = 0; i < kKindCount; ++i) {
    for (size_t j = 0; j < kKindCount; ++j) {
      const bool left = constantKind(i), right = constantKind(j);
      const std::string li = left ? kKinds[i].value : "", rj = right ? kKinds[j].value : "";
      if (left && right) {
        add("literal-literal", i, j, "", {}, li, rj);
        add("const-const", i, j, "", {}, "k" + k(i), "k" + k(j));
        add("local const-local const", i, j, "", {"Const a = " + li, "Const b = " + rj}, "a", "b");
        if (typedKind(i) && typedKind(j)) add("typed const-typed const", i, j, "", {}, "t" + k(i), "t" + k(j));
      }
      if (left && typedKind(j)) {
        const std::string typed = std::string("b As ") + kKinds[j].type;
        add("literal-typed", i, j, typed, {given(j, "b", true)}, li, "b");
        add("const-typed", i, j, typed, {given(j, "b", true)}, "k" + k(i), "b");
      }
      if (typedKind(i) && right) {
        const std::string typed = std::string("a As ") + kKinds[i].type;
        add("typed-literal", i, j, typed, {given(i, "a", true)}, "a", rj);
        add("typed-const", i, j, typed, {given(i, "a", true)}, "a", "k" + k(j));
      }
      const bool emptyDivisor = kKinds[j].value == nullptr;
      if (left) {
        add("literal-untyped", i, j, "b", {given(j, "b", false)}, li, "b", emptyDivisor);
        add("const-untyped", i, j, "b", {given(j, "b", false)}, "k" + k(i), "b", emptyDivisor);
      }
      if (right) {
        add("untyped-literal", i, j, "a", {given(i, "a", false)}, "a", rj, false, boolean(i));
        add("untyped-const", i, j, "a", {given(i, "a", false)}, "a", "k" + k(j), false, boolean(i));
      }
    }
  }
  p << "Public Sub main(ByJava args() as String)\n   numbers = New ArrayList()\n   numbers.add(6)\n";
  for (const Call& c : calls) {
    p << "   System.out.println(\"" << c.road << " " << kKinds[c.left].name << " " << kKinds[c.right].name << "\" & "
      << c.expression << ")\n";
  }
  p << "End Sub\n";
  return p.str();
}

// The rule's cell for a road of values written out, or "" where the road is held to its constants only.
std::string writtenOutCell(const Call& c, size_t cell) {
  const bool typedLeft = typedKind(c.left), typedRight = typedKind(c.right);
  if (c.road == "literal-literal" || c.road == "literal-typed" || c.road == "typed-literal" ||
      c.road == "typed const-typed const") {
    return typedLeft && typedRight ? expected({"typed", c.left, c.right, ""}, cell) : "";
  }
  if (c.road == "literal-untyped") return typedLeft ? expected({"typed-untyped", c.left, c.right, ""}, cell) : "";
  if (c.road == "untyped-literal") return typedRight ? expected({"untyped-typed", c.left, c.right, ""}, cell) : "";
  return "";
}

// The road of values written out that a road of constants gives what it gives; "" for the others.
std::string writtenOutRoad(const std::string& road) {
  std::string written = road == "local const-local const" ? "literal-literal" : road;
  if (road.rfind("typed const", 0) == 0) return "";
  for (size_t at; (at = written.find("const")) != std::string::npos;) written.replace(at, 5, "literal");
  return written == road ? "" : written;
}

// The cells of each printed line by its head (the road and the two kinds), each line checked against the
// call that printed it.
void readByHead(const std::vector<Call>& calls, const std::vector<std::string>& lines, size_t cellCount,
                std::map<std::string, std::vector<std::string>>& printed) {
  ASSERT_GE(lines.size(), calls.size());
  for (size_t n = 0; n < calls.size(); ++n) {
    const Call& c = calls[n];
    const std::string head = c.road + " " + kKinds[c.left].name + " " + kKinds[c.right].name;
    std::vector<std::string> cells = split(lines[n], '|');
    ASSERT_EQ(cells.size(), cellCount + 1) << lines[n];
    ASSERT_EQ(cells[0], head);
    printed[head] = std::move(cells);
  }
}

TEST(OperatorRoads, eachOperatorGivesOfAnUntypedConstWhatItGivesOfTheValueItNamesWrittenOut) {
  std::vector<Call> calls;
  const std::vector<std::string> lines = builtAndRun(constantsProgram(calls), "zantro_operator_constants");
  std::map<std::string, std::vector<std::string>> printed;  // by the head of the line
  ASSERT_NO_FATAL_FAILURE(readByHead(calls, lines, kCells, printed));
  int wrong = 0;
  for (const Call& c : calls) {
    const std::string tail = std::string(" ") + kKinds[c.left].name + " " + kKinds[c.right].name;
    const std::vector<std::string>& cells = printed[c.road + tail];
    const std::string written = writtenOutRoad(c.road);
    for (size_t cell = 0; cell < kCells; ++cell) {
      const std::string want = written.empty() ? writtenOutCell(c, cell) : printed[written + tail][cell + 1];
      if (want.empty() || cells[cell + 1] == want) continue;
      ++wrong;
      ADD_FAILURE() << c.road << tail << ", " << kCellNames[cell] << ": " << cells[cell + 1] << " where "
                    << (written.empty() ? "the rule gives " : written + " gives ") << want;
    }
  }
  EXPECT_EQ(0, wrong);
}

// ---- constants stored ---------------------------------------------------------------------------------
//
// What each operator of two values, and the minus before the left one, gives stored into each narrower
// type: a value beyond the type is error 6, Overflow, as for any stored value, where arithmetic the build
// cannot work out wraps around. An untyped constant is the value it names written out on every road here
// too (-K of Const K = 19 stored into a Byte is error 6, as -19 is); a typed constant is a typed variable
// of its type, whose arithmetic wraps as a typed variable's does.

constexpr const char* kStoreTypes[] = {"Byte", "Integer", "Long", "Single", "Currency"};
constexpr const char* kStoreNames[] = {"sy", "sn", "sl", "sg", "sc"};

// A Function `name` whose result is, for each operator of a and b and then for -a, what each store type
// holds of it ("error" where storing it fails).
void addStores(std::ostringstream& p, const std::string& name, const std::string& declarations,
               const std::vector<std::string>& givens, const std::string& a, const std::string& b) {
  p << "Private Function " << name << "() As String\n";
  p << "   Dim e As String, s As String";
  for (size_t t = 0; t < std::size(kStoreTypes); ++t) p << ", " << kStoreNames[t] << " As " << kStoreTypes[t];
  p << "\n";
  if (!declarations.empty()) p << "   Dim " << declarations << "\n";
  for (const std::string& g : givens) {
    if (!g.empty()) p << "   " << g << "\n";
  }
  p << "   On Error Resume Next\n";
  std::vector<std::string> expressions;
  for (const char* op : kOperators) expressions.push_back(a + " " + op + " " + b);
  expressions.push_back("-" + a);
  for (const std::string& expression : expressions) {
    for (const char* store : kStoreNames) {
      // (After an error the line's rest does not run: e keeps "error".)
      p << "   e = \"error\": " << store << " = " << expression << ": e = tn(" << store << ")\n   s = s & \"|\" & e\n";
    }
  }
  p << "   " << name << " = s\nEnd Function\n\n";
}

constexpr size_t kStoreCells = (std::size(kOperators) + 1) * std::size(kStoreTypes);

std::string storeCellName(size_t cell) {
  const size_t expression = cell / std::size(kStoreTypes);
  const std::string op = expression < std::size(kOperators) ? std::string("a ") + kOperators[expression] + " b" : "-a";
  return op + " into " + kStoreTypes[cell % std::size(kStoreTypes)];
}

// Each road of constants beside the road of values written out it must equal, and the typed constants
// beside typed variables of their types.
std::string constantStoresProgram(std::vector<Call>& calls) {
  std::ostringstream p;
  p << constantsHead();
  const auto k = [](size_t i) { return std::to_string(i); };
  const auto add = [&](const std::string& road, size_t i, size_t j, const std::string& declarations,
                       const std::vector<std::string>& givens, const std::string& a, const std::string& b) {
    const std::string name = "stores" + std::to_string(calls.size());
    addStores(p, name, declarations, givens, a, b);
    calls.push_back({road, i, j, name + "()"});
  };
  for (size_t i = 0; i < kKindCount; ++i) {
    for (size_t j = 0; j < kKindCount; ++j) {
      const bool left = constantKind(i), right = constantKind(j);
      const std::string li = left ? kKinds[i].value : "", rj = right ? kKinds[j].value : "";
      const bool typedPair = typedKind(i) && typedKind(j) && left && right;
      if (left && right) {
        add("literal-literal", i, j, "", {}, li, rj);
        add("const-const", i, j, "", {}, "k" + k(i), "k" + k(j));
        add("local const-local const", i, j, "", {"Const a = " + li, "Const b = " + rj}, "a", "b");
      }
      if (typedPair) {
        add("typed-typed", i, j, std::string("a As ") + kKinds[i].type + ", b As " + kKinds[j].type,
            {given(i, "a", true), given(j, "b", true)}, "a", "b");
        add("typed const-typed const", i, j, "", {}, "t" + k(i), "t" + k(j));
      }
      if (left && typedKind(j) && right) {
        const std::string typed = std::string("b As ") + kKinds[j].type;
        add("literal-typed", i, j, typed, {given(j, "b", true)}, li, "b");
        add("const-typed", i, j, typed, {given(j, "b", true)}, "k" + k(i), "b");
      }
      if (typedKind(i) && left && right) {
        const std::string typed = std::string("a As ") + kKinds[i].type;
        add("typed-literal", i, j, typed, {given(i, "a", true)}, "a", rj);
        add("typed-const", i, j, typed, {given(i, "a", true)}, "a", "k" + k(j));
      }
      if (left && right) {
        add("literal-untyped", i, j, "b", {given(j, "b", false)}, li, "b");
        add("const-untyped", i, j, "b", {given(j, "b", false)}, "k" + k(i), "b");
        add("untyped-literal", i, j, "a", {given(i, "a", false)}, "a", rj);
        add("untyped-const", i, j, "a", {given(i, "a", false)}, "a", "k" + k(j));
      }
    }
  }
  p << "Public Sub main(ByJava args() as String)\n   numbers = New ArrayList()\n   numbers.add(6)\n";
  for (const Call& c : calls) {
    p << "   System.out.println(\"" << c.road << " " << kKinds[c.left].name << " " << kKinds[c.right].name << "\" & "
      << c.expression << ")\n";
  }
  p << "End Sub\n";
  return p.str();
}

// The road whose stores a road of constants must equal: its values written out, or for typed constants
// typed variables; "" for the roads of values written out themselves.
std::string storesReference(const std::string& road) {
  if (road == "typed const-typed const") return "typed-typed";
  return writtenOutRoad(road);
}

TEST(OperatorRoads, eachOperatorOfConstantsStoredIntoANarrowerTypeGivesWhatItGivesOfTheValuesWrittenOut) {
  std::vector<Call> calls;
  const std::vector<std::string> lines = builtAndRun(constantStoresProgram(calls), "zantro_operator_constant_stores");
  std::map<std::string, std::vector<std::string>> printed;  // by the head of the line
  ASSERT_NO_FATAL_FAILURE(readByHead(calls, lines, kStoreCells, printed));
  // The values written out themselves: a whole number beyond the type is error 6 (-19, 200 * 7 into a Byte).
  const std::vector<std::string>& byteLiterals = printed["literal-literal Byte Integer"];
  EXPECT_EQ("error", byteLiterals[1 + 2 * std::size(kStoreTypes)]) << "CByte(200) * 7 into a Byte";
  EXPECT_EQ("error", byteLiterals[1 + 8 * std::size(kStoreTypes)]) << "-CByte(200) into a Byte";
  int wrong = 0;
  for (const Call& c : calls) {
    const std::string reference = storesReference(c.road);
    if (reference.empty()) continue;
    const std::string tail = std::string(" ") + kKinds[c.left].name + " " + kKinds[c.right].name;
    const std::vector<std::string>& cells = printed[c.road + tail];
    const std::vector<std::string>& wanted = printed[reference + tail];
    ASSERT_EQ(wanted.size(), cells.size()) << reference << tail;
    for (size_t cell = 1; cell < cells.size(); ++cell) {
      if (cells[cell] == wanted[cell]) continue;
      ++wrong;
      ADD_FAILURE() << c.road << tail << ", " << storeCellName(cell - 1) << ": " << cells[cell] << " where "
                    << reference << " gives " << wanted[cell];
    }
  }
  EXPECT_EQ(0, wrong);
}

// ---- Enum members -------------------------------------------------------------------------------------
//
// An Enum member is a whole number, classic's Long: beside an untyped local or a Variant, held in one, given
// to a Variant parameter, named by an untyped Const, or held by an Enum variable, the member szM (5) gives
// what the Long 5& gives there (the Long row and column of kVariants), never its text; beside a typed
// variable of every kind, and beside another member, what a typed Long gives (kTyped), also with Not, And,
// Or and Xor; a Variant holding it is a Long (VarType 3), and Select Case of one takes the member's branch.
// TypeName of the member itself and of an Enum variable names the Enum.

constexpr size_t kLong = 2;

const char* const kEnumHelpers = R"(Public Enum Size
   szS = 1
   szM = 5
   szL = 10
End Enum

Const CM = szM

Private Function kindOf(ByVal v As Variant) As String
   kindOf = TypeName(v) & " " & VarType(v)
End Function

Private Function kinds() As String
   Dim u, v As Variant, x As Size, s As String
   u = szM
   v = szM
   x = szM
   s = kindOf(u) & "|" & kindOf(v) & "|" & kindOf(CM) & "|" & kindOf(szM) & "|" & VarType(szM) & "|" & _
       VarType(x) & "|" & TypeName(x) & "|" & TypeName(szM)
   u = szL
   x = szL
   Select Case u
   Case szS To szM
      s = s & "|Case szS To szM"
   Case szL
      s = s & "|Case szL"
   End Select
   Select Case x
   Case szS To szM
      s = s & "|Case szS To szM"
   Case szL
      s = s & "|Case szL"
   End Select
   Select Case 10
   Case szS To szM
      s = s & "|Case szS To szM"
   Case szL
      s = s & "|Case szL"
   End Select
   kinds = s
End Function

)";

const char* const kEnumKindsExpected = "Long 3|Long 3|Long 3|Long 3|3|3|Size|Size|Case szL|Case szL|Case szL";

std::string enumProgram(std::vector<Call>& calls) {
  std::ostringstream p;
  p << kHelpers << kEnumHelpers;
  const auto k = [](size_t i) { return std::to_string(i); };
  // The member on the left (the Long's row) when `left`, else on the right (the Long's column).
  const auto add = [&](const std::string& road, size_t other, bool left, const std::string& declarations,
                       const std::vector<std::string>& givens, const std::string& member) {
    const std::string name = "road" + std::to_string(calls.size());
    const bool emptyDivisor = left && kKinds[other].value == nullptr;
    const bool negativeBase = !left && boolean(other);
    addProcedure(p, name, "", declarations, givens, false, emptyDivisor, negativeBase, left ? member : "a",
                 left ? "b" : member);
    calls.push_back({road, left ? kLong : other, left ? other : kLong, name + "()"});
  };
  for (size_t o = 0; o < kKindCount; ++o) {
    add("member-untyped", o, true, "b", {given(o, "b", false)}, "szM");
    add("untyped-member", o, false, "a", {given(o, "a", false)}, "szM");
    add("enum variable-untyped", o, true, "e As Size, b", {"e = szM", given(o, "b", false)}, "e");
    add("untyped-enum variable", o, false, "e As Size, a", {"e = szM", given(o, "a", false)}, "e");
    add("held member-untyped", o, true, "m, b", {"m = szM", given(o, "b", false)}, "m");
    add("untyped-held member", o, false, "m, a", {"m = szM", given(o, "a", false)}, "m");
    add("const member-untyped", o, true, "b", {given(o, "b", false)}, "CM");
    add("untyped-const member", o, false, "a", {given(o, "a", false)}, "CM");
    if (kKinds[o].value) {
      calls.push_back({"member argument-variant", kLong, o, "variants(szM, held(" + k(o) + "))"});
      calls.push_back({"variant-member argument", o, kLong, "variants(held(" + k(o) + "), szM)"});
    }
  }
  // Beside a typed variable of each kind, a member and an Enum variable give what the Long 5& gives there.
  for (size_t o = 0; o < kKindCount; ++o) {
    if (!typedKind(o)) continue;
    const std::string type = kKinds[o].type;
    add("member-typed", o, true, "b As " + type, {given(o, "b", true)}, "szM");
    add("typed-member", o, false, "a As " + type, {given(o, "a", true)}, "szM");
    add("enum variable-typed", o, true, "e As Size, b As " + type, {"e = szM", given(o, "b", true)}, "e");
    add("typed-enum variable", o, false, "e As Size, a As " + type, {"e = szM", given(o, "a", true)}, "e");
  }
  // Two members, and a member beside an Enum variable: two Longs.
  add("member-enum variable", kLong, true, "b As Size", {"b = szM"}, "szM");
  {
    const std::string name = "road" + std::to_string(calls.size());
    addProcedure(p, name, "", "", {}, false, false, false, "szM", "szM");
    calls.push_back({"member-member", kLong, kLong, name + "()"});
  }
  // Not, And, Or and Xor of a member, of an Enum variable and of the Long 5& beside a typed variable of
  // each kind, on one line each.
  for (size_t o = 0; o < kKindCount; ++o) {
    if (!typedKind(o)) continue;
    for (const char* x : {"szM", "e", "l"}) {
      const std::string name = "logic" + std::to_string(calls.size());
      p << "Private Function " << name << "() As String\n   Dim b As " << kKinds[o].type
        << ", e As Size, l As Long\n   " << given(o, "b", true) << "\n   e = szM\n   l = 5\n   " << name
        << " = tn(Not " << x << ")";
      for (const char* op : {"And", "Or", "Xor"}) {
        p << " & \"|\" & tn(" << x << " " << op << " b) & \"|\" & tn(b " << op << " " << x << ")";
      }
      p << "\nEnd Function\n\n";
      const std::string road = std::string("logic ") +
                               (std::string(x) == "szM" ? "member" : std::string(x) == "e" ? "enum variable" : "long");
      calls.push_back({road, kLong, o, "\"|\" & " + name + "()"});
    }
  }
  addProcedure(p, "variants", "ByVal a As Variant, ByVal b As Variant", "", {}, false, true, true);
  p << "Private Function held(ByVal k As Integer) As Variant\n   Select Case k\n";
  for (size_t i = 0; i < kKindCount; ++i) {
    if (kKinds[i].value) p << "   Case " << i << "\n      " << given(i, "held", false) << "\n";
  }
  p << "   End Select\nEnd Function\n\n";
  p << "Public Sub main(ByJava args() as String)\n   numbers = New ArrayList()\n   numbers.add(6)\n";
  p << "   System.out.println(kinds())\n";
  for (const Call& c : calls) {
    p << "   System.out.println(\"" << c.road << " " << kKinds[c.left].name << " " << kKinds[c.right].name << "\" & "
      << c.expression << ")\n";
  }
  p << "End Sub\n";
  return p.str();
}

TEST(OperatorRoads, anEnumMemberIsTheLongOfItsNumberBesideAndInAVariantOnEveryRoad) {
  std::vector<Call> calls;
  const std::vector<std::string> lines = builtAndRun(enumProgram(calls), "zantro_operator_enums");
  ASSERT_GE(lines.size(), 1 + calls.size());
  EXPECT_EQ(kEnumKindsExpected, lines[0]);
  int wrong = 0;
  std::map<std::string, std::vector<std::string>> logic;  // Not, And, Or, Xor by the head of the line
  for (size_t n = 0; n < calls.size(); ++n) {
    const Call& c = calls[n];
    const std::string head = c.road + " " + kKinds[c.left].name + " " + kKinds[c.right].name;
    const std::vector<std::string> cells = split(lines[1 + n], '|');
    ASSERT_FALSE(cells.empty());
    ASSERT_EQ(cells[0], head);
    if (c.road.rfind("logic ", 0) == 0) {
      logic[head] = cells;
      continue;
    }
    ASSERT_EQ(cells.size(), kCells + 1) << lines[1 + n];
    const bool typed = c.road.find("untyped") == std::string::npos && c.road.find("variant") == std::string::npos &&
                       c.road.find("held") == std::string::npos;
    for (size_t cell = 0; cell < kCells; ++cell) {
      const std::string want =
          typed ? expected({"typed", c.left, c.right, ""}, cell) : cellOf(kVariants[cell][c.left], c.right);
      if (cells[cell + 1] == want) continue;
      ++wrong;
      ADD_FAILURE() << head << ", " << kCellNames[cell] << ": " << cells[cell + 1] << " where the Long gives " << want;
    }
  }
  constexpr const char* kLogicNames[] = {"Not x", "x And b", "b And x", "x Or b", "b Or x", "x Xor b", "b Xor x"};
  for (const auto& [head, cells] : logic) {
    const std::string tail = head.substr(head.find(" Long "));
    const std::vector<std::string>& wanted = logic["logic long" + tail];
    ASSERT_EQ(std::size(kLogicNames) + 1, cells.size()) << head;
    ASSERT_EQ(wanted.size(), cells.size()) << head;
    for (size_t cell = 1; cell < cells.size(); ++cell) {
      if (cells[cell] == wanted[cell]) continue;
      ++wrong;
      ADD_FAILURE() << head << ", " << kLogicNames[cell - 1] << ": " << cells[cell] << " where the Long gives "
                    << wanted[cell];
    }
  }
  EXPECT_EQ(0, wrong);
}

}  // namespace
