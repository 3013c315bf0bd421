/*
 * Supplies the English wording as constant data, reached through TextesEnglish. Messages come
 * first, as pairs of body and heading, then the single strings for status lines and labels; both
 * lists are numbered from 1 in the comments and ordered by that number. A caller gets the whole
 * table at once and picks entries from it, so no language test is needed for each text. Some
 * status strings are fragments meant to stand around a value, which makes their leading and
 * trailing blanks part of the data. The same numbers have to keep the same use in the German and
 * Spanish tables.
 */
#include "texts/model/textes.h"

// English wording, one table for the UK and the US settings (they differ in one window tooltip
// only). Messages 4, 6, 9 and 38 have always read this way in English, typos and missing verb
// included: users and documentation quote them. The rest translates the French texts, with the
// same line breaks and the same blanks where a label lays the text out.

namespace {

// Status texts 9 and 10 show why edge blanks count: around the values 12 and 5 they read "Along X:
// 12 mm - Along Y: 5". Likewise 21 and 22 around 8 give "including 8 s. of heating up." Trimming
// them would run words and numbers together. In message 3, "\r\nnew" is a line break followed by
// the word "new", since each escape takes one letter only. File names, the extension list in
// message 12 and the "2mm" in message 33 are plain text, so a change of those facts elsewhere has
// to be carried into each language by hand.
const TextesLangue English = {
    {{
        /* 1 */ {"Two consecutive points coincide.\r\nUnable to define an offset.",
                 "Calculation impossible."},
        /* 2 */
        {"The \\Bibliotheque folder is missing. It will be created, but it will be empty: it is "
         "up to you to fill it!",
         "Initializing the library"},
        /* 3 */
        {"The file \"Tarvelo.ini\" contains keys that begin with \"NbrPasToOri...\".\r\nThese "
         "keys are no longer valid and will be replaced by the \r\nnew keys of the "
         "\"MmToOri...\" type so that Tarvelo can work properly.",
         "Old version of the .ini"},
        /* 4 */
        {" The heating value with a stored material exceeds the maximum value possible on the "
         "machine.\r\nThe heater is set to the maximum value.",
         "Excessive heating"},
        /* 5 */
        {"The VexlorComm.dll file on your computer is too old.\r\nTarvelo cannot work.\r\nPlease "
         "download the latest version and start again.",
         "Cannot communicate with the machine"},
        /* 6 */
        {"Bad initialization of the USB interface\r\nAccess to cutting functions may be "
         "impossible",
         "Problem initializing interpolation."},
        /* 7 */
        {"The VexlorCom.dll file was not found,\r\nplease install it on your computer, in the "
         "right place.\r\nCutting will be disabled.",
         "Cannot communicate with the machine"},
        /* 8 */
        {"The machine does not seem to be in its parking position.\r\nDo you want to run the "
         "parking procedure for the table and the wire before leaving the program?",
         "Closing Tarvelo"},
        /* 9 */
        {"Disconnect power suply from the machine before exiting the program.\r\nAlso make sure "
         "your project is saved\r\n\r\nEXIT ?",
         "Closing Tarvelo"},
        /* 10 */
        {"Error while reading: this file cannot be displayed.", "File read error"},
        /* 11 */ {"Do you want to save the current project?", "New project"},
        /* 12 */
        {"Invalid file extension. Tarvelo can open .zpj, .dxf, .dat, .plt and .eps files (and "
         ".txt files with the point coordinates separated by a colon).",
         "Cannot open the file"},
        /* 13 */
        {"You split at the first point of a profile: a profile cannot be split there.",
         "Operation not possible"},
        /* 14 */
        {"You split at the last point of a profile: a profile cannot be split there.",
         "Operation not possible"},
        /* 15 */ {"Please enter a positive or negative decimal number.", "Input error"},
        /* 16 */
        {"The requested operation is not possible: one dimension is zero.",
         "Calculation impossible"},
        /* 17 */
        {"The working area of the machine is exceeded; the project is trimmed automatically.",
         "Travel exceeded"},
        /* 18 */
        {"A material with this name already exists. Overwrite its values?", "Changing a material"},
        /* 19 */ {"This line cannot be deleted.", "Operation not possible"},
        /* 20 */ {"Confirm deleting this material?", "Delete a material"},
        /* 21 */
        {"There is a problem: the heating value of the chosen material is outside the expected "
         "limits.",
         "Incorrect value"},
        /* 22 */ {"Pairing", "USB interface detected"},
        /* 23 */ {"Run the return to the rest position?", "Safety check"},
        /* 24 */ {"The wire is at the rest position.", "Return complete"},
        /* 25 */ {"The operation has been cancelled.", "Emergency stop"},
        /* 26 */
        {"The origin switch loop is open.\r\nThis is not normal.\r\nFree the switches by turning "
         "the motors by hand\r\n(switch the power off if they resist).",
         "Out of travel"},
        /* 27 */
        {"The limit switch loop is open.\r\nThis is not normal.\r\nFree the switches by turning "
         "the motors by hand\r\n(switch the power off if they resist).",
         "Out of travel"},
        /* 28 */ {"Move to the parking position?", "Safety check"},
        /* 29 */ {"Parking position reached.", "Move complete"},
        /* 30 */
        {"The switches of the current table are not active.", "The procedure cannot be run."},
        /* 31 */
        {"A limit switch is open, the procedure cannot start.\r\nFree all the switches by "
         "turning the threaded rods by hand.",
         "The procedure cannot be run."},
        /* 32 */
        {"An origin switch is open, the procedure cannot start.\r\nFree all the switches by "
         "turning the threaded rods by hand.",
         "The procedure cannot be run."},
        /* 33 */
        {"There is a problem: it seems to take more than 2mm to clear the switches. Trying "
         "again...",
         "Searching for the origin"},
        /* 34 */
        {"The switches are still open. Homing is not possible, check the machine.",
         "Searching for the origin"},
        /* 35 */
        {"Heating and movements stopped by the machine's STOP button.", "Emergency stop"},
        /* 36 */ {"A problem occurred while calculating the cutting time.", "Cancelled"},
        /* 37 */
        {"No drawing loaded.\r\nThe cutting parameters cannot be opened", "Operation not possible"},
        /* 38 */ {"Should the values in memory by the values shown?", "Material"},
        /* 39 */
        {"Cut finished, wire at the rest position, heating off.", "machine available"},
        /* 40 */
        {"Warning, the heating is not switched off!", "Problem communicating with the machine"},
        /* 41 */
        {"The Stop button was pressed before the movement started.\r\nThe heating is switched "
         "off.",
         "Stopped while heating"},
        /* 42 */ {"The STOP button was pressed, operation cancelled.", "Emergency stop"},
        /* 43 */
        {"Warning, the wire is not at its rest position.", "Stopped in the working area"},
        /* 44 */ {"The wire is at the rest position.", "Return complete"},
        /* 45 */
        {"A switch is open, the cut cannot start.\r\nFree all the switches by turning the "
         "threaded rods by hand.",
         "The cut cannot be made."},
        /* 46 */
        {"An origin switch has opened. This is not normal: free the workpiece and home the "
         "machine again.",
         "Stopped during the cut!"},
        /* 47 */
        {"A limit switch has opened. This is not normal: free the workpiece and home the machine "
         "again.",
         "Stopped during the cut!"},
        /* 48 */
        {"The emergency stop button was pressed, the cut is cancelled.", "Stopped during the cut!"},
        /* 49: room only, no text */ {"", ""},
        /* 50 */ {"Copy cancelled", "Copying files"},
        /* 51 */ {"The files have been copied to the requested location.", "Copying files"},
        /* 52 */
        {"The working area of the machine is exceeded; the project is trimmed automatically.",
         "Travel exceeded"},
        /* 53 */ {"No drawing in the block.", "Operation not possible"},
        /* 54 */ {"Operation not possible.", "Cancelled"},
        /* 55 */
        {"Right-click where you want to zoom\r\nthen use the mouse wheel\r\nor the up and down "
         "arrow keys.",
         "Zoom"},
        /* 56 */
        {"The speed stored with a material exceeds the maximum value possible on the "
         "machine.\r\nThe speed will be limited to the maximum value.",
         "Speed too high"},
        /* 57 */
        {"A material with this name is already in memory (Expert mode).\r\nOverwrite its "
         "values?",
         "Changing a material"},
        /* 58 */
        {"There is a problem: the speed value of the chosen material is outside the expected "
         "limits.",
         "Incorrect value"},
        /* 59 */
        {"There is a problem: the kerf value of the chosen material is outside the expected "
         "limits.",
         "Incorrect value"},
    }},
    {{
        /* 1 */ "Click a point of a path to split it into two paths.",
        /* 2 */ "Click the new entry point",
        /* 3 */ "Angle (°):",
        /* 4 */ "Ctrl=centre, Shift=proportional, Alt=mirror",
        /* 5 */ "Selection: ",
        /* 6 */ " No contour visible. Select a file in the library. ",
        /* 7 */
        " No contour under the pointer. Double-click \r\n  a contour or drag it into the block.",
        /* 8 */
        " No contour transferred to the block. Select a file in the \r\n  library, then "
        "double-click a contour or drag it here.",
        /* 9 */ "Along X: ",
        /* 10 */ " mm - Along Y: ",
        /* 11 */ "Automatic return to the rest position",
        /* 12 */ "Searching for the switches",
        /* 13 */ "Shifting to the rest position",
        /* 14 */ "Rest position",
        /* 15 */ "Preparing for parking",
        /* 16 */ "Moving to the parking position",
        /* 17 */ "Rest position",
        /* 18 */ "THE WIRE IS MOVING",
        /* 19 */ "THE WIRE IS HEATING",
        /* 20 */ "WIRE HEATING UP",
        /* 21 */ "including ",
        /* 22 */ " s. of heating up.",
        /* 23 */ "Heating: ",
        /* 24 */ "Homing procedure",
        /* 25 */ "Stopped at segment no. ",
        /* 26 */ "Return to the rest position",
        /* 27 */ "Rest position",
        /* 28 */ "Heating up the wire",
        /* 29 */ "Cutting segment no.",
        /* 30 */ "Wire control",
        /* 31 */ "Speed:",
        /* 32 */ "Duration:",
        /* 33 */ "Automatic vertical return",
        /* 34 */ "Automatic horizontal return",
        /* 35 */ "Vertical origin reached",
        /* 36 */ "Colour or greyscale image",
        /* 37 */ "Black and white image",
        /* 38 */ "Horizontal origin reached",
    }},
};

} // namespace

// Gives access to the single English table; the UK and US settings share it, so spellings such as
// "centre" in status text 4 and "Colour" in 36 appear under both. Changing one of them for one
// setting alone would need a separate table or a special case in the caller. The call does no work
// beyond handing out the reference, so it can be repeated whenever a text is needed, and the
// result can be kept for as long as the program runs.
const TextesLangue &TextesEnglish()
{
    // The object itself is returned, not a copy, so two calls yield the same address and pointers
    // taken to its entries stay valid between calls. Because it is const, one part of the program
    // cannot alter the wording that another part sees.
    return English;
}
