/*
 * Prints the save record to the console as one formatted write for each field. The order of the
 * calls is the order of the listing, so moving a line changes the output. Each call must also name
 * the format that suits its field's integer type.
 */
#include "savedump/save_listing.h"

#include "recio/format.h"

namespace savedump {
namespace {

// The two slashes give the empty lines before a field. When values remain after a row, Fortran
// format control goes back to the inner group alone, so the empty lines are not repeated: 25
// values make rows of 10, 10 and 5.
constexpr recio::FormatProgram i16Rows{"(/, /, (1X, 10I8))"};
// Five columns of 16 take 80 characters, as ten of 8 do, so full rows of both types are equally
// wide. The longest 32-bit value, -2147483648, needs 11 characters and still fits its column.
constexpr recio::FormatProgram i32Rows{"(/, /, (1X, 5I16))"};

}  // namespace

void listSaveRecord(const SaveRecord& rec) {
  using recio::console;
  using recio::formattedWrite;
  formattedWrite(console, i16Rows, rec.abb);
  formattedWrite(console, i16Rows, rec.sv24);
  formattedWrite(console, i16Rows, rec.atloc);
  formattedWrite(console, i16Rows, rec.sv41);
  formattedWrite(console, i16Rows, rec.sv30);
  formattedWrite(console, i16Rows, rec.sv32);
  formattedWrite(console, i16Rows, rec.sv33);
  formattedWrite(console, i16Rows, rec.sv35);
  formattedWrite(console, i16Rows, rec.sv49);
  formattedWrite(console, i16Rows, rec.cond);
  formattedWrite(console, i16Rows, rec.sv23);
  formattedWrite(console, i16Rows, rec.sv18);
  formattedWrite(console, i16Rows, rec.sv28);
  formattedWrite(console, i16Rows, rec.dloc);
  formattedWrite(console, i16Rows, rec.dseen);
  formattedWrite(console, i16Rows, rec.sv40);
  formattedWrite(console, i16Rows, rec.fixd);
  formattedWrite(console, i16Rows, rec.fixed);
  formattedWrite(console, i16Rows, rec.sv29);
  formattedWrite(console, i16Rows, rec.hinted);
  formattedWrite(console, i16Rows, rec.hintlc);
  formattedWrite(console, i16Rows, rec.hints);
  formattedWrite(console, i16Rows, rec.sv27);
  formattedWrite(console, i16Rows, rec.sv44);
  // One of three fields written with the wider format; the others are sv45 and sv38.
  formattedWrite(console, i32Rows, rec.itk);
  formattedWrite(console, i16Rows, rec.sv21);
  formattedWrite(console, i32Rows, rec.sv45);
  formattedWrite(console, i16Rows, rec.sv22);
  formattedWrite(console, i16Rows, rec.sv20);
  formattedWrite(console, i16Rows, rec.link);
  formattedWrite(console, i16Rows, rec.sv31);
  formattedWrite(console, i16Rows, rec.sv39);
  formattedWrite(console, i16Rows, rec.sv25);
  formattedWrite(console, i32Rows, rec.sv38);
  formattedWrite(console, i16Rows, rec.sv26);
  formattedWrite(console, i16Rows, rec.sv36);
  formattedWrite(console, i16Rows, rec.sv13);
  formattedWrite(console, i16Rows, rec.sv46);
  formattedWrite(console, i16Rows, rec.sv47);
  formattedWrite(console, i16Rows, rec.sv34);
  formattedWrite(console, i16Rows, rec.plac);
  formattedWrite(console, i16Rows, rec.place);
  formattedWrite(console, i16Rows, rec.prop);
  formattedWrite(console, i16Rows, rec.sv42);
  formattedWrite(console, i16Rows, rec.sv16);
  formattedWrite(console, i16Rows, rec.sv17);
  formattedWrite(console, i16Rows, rec.sv19);
  formattedWrite(console, i16Rows, rec.sv37);
  formattedWrite(console, i16Rows, rec.sv48);
}

}  // namespace savedump
