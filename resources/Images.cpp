// The English bitmaps, cursors and icon, drawn as rows of characters.
//
// One character is one pixel. The bitmaps use the sixteen colours of the
// standard palette (the legend below); the cursors and the icon also use '.'
// for a transparent pixel. Bitmap 312 is a strip of two 16 by 16 check boxes
// on pure red, which the field list draws as transparent.
#include "platform/base/ImageResource.h"
#include "resources/EnglishResources.h"
#include "resources/ResourceIds.h"

namespace {

// Each entry gives the character used in the rows, its colour and whether the pixel is
// transparent. None of these sixteen is transparent, so a drawing that needs '.' must take
// s_aMasked, which repeats this list and adds that one entry. A colour changed here must be
// changed there too, or the same letter would mean two colours.
const ImagePaletteEntry s_aColours[] = {
    {'K', RGB(0, 0, 0), FALSE},       {'M', RGB(128, 0, 0), FALSE},
    {'N', RGB(0, 128, 0), FALSE},     {'O', RGB(128, 128, 0), FALSE},
    {'B', RGB(0, 0, 128), FALSE},     {'P', RGB(128, 0, 128), FALSE},
    {'T', RGB(0, 128, 128), FALSE},   {'S', RGB(192, 192, 192), FALSE},
    {'G', RGB(128, 128, 128), FALSE}, {'R', RGB(255, 0, 0), FALSE},
    {'L', RGB(0, 255, 0), FALSE},     {'Y', RGB(255, 255, 0), FALSE},
    {'U', RGB(0, 0, 255), FALSE},     {'F', RGB(255, 0, 255), FALSE},
    {'A', RGB(0, 255, 255), FALSE},   {'W', RGB(255, 255, 255), FALSE},
};

// The same colours and a transparent pixel.
const ImagePaletteEntry s_aMasked[] = {
    {'K', RGB(0, 0, 0), FALSE},       {'M', RGB(128, 0, 0), FALSE},
    {'N', RGB(0, 128, 0), FALSE},     {'O', RGB(128, 128, 0), FALSE},
    {'B', RGB(0, 0, 128), FALSE},     {'P', RGB(128, 0, 128), FALSE},
    {'T', RGB(0, 128, 128), FALSE},   {'S', RGB(192, 192, 192), FALSE},
    {'G', RGB(128, 128, 128), FALSE}, {'R', RGB(255, 0, 0), FALSE},
    {'L', RGB(0, 255, 0), FALSE},     {'Y', RGB(255, 255, 0), FALSE},
    {'U', RGB(0, 0, 255), FALSE},     {'F', RGB(255, 0, 255), FALSE},
    {'A', RGB(0, 255, 255), FALSE},   {'W', RGB(255, 255, 255), FALSE},
    {'.', RGB(0, 0, 0), TRUE},
};

// One row per line, as the image looks.
// clang-format off
// Bitmap 312: image 0 an empty box, image 1 the box with a tick.
const char* const s_apsCheckBoxes[] = {
    "RRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRR",
    "RRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRR",
    "RRKKKKKKKKKKKKRRRRKKKKKKKKKKKKRR",
    "RRKWWWWWWWWWWKRRRRKWWWWWWWWWWKRR",
    "RRKWWWWWWWWWWKRRRRKWWWWWWWWWWKRR",
    "RRKWWWWWWWWWWKRRRRKWWWWWWWWKWKRR",
    "RRKWWWWWWWWWWKRRRRKWWWWWWWKKWKRR",
    "RRKWWWWWWWWWWKRRRRKWWKWWWKKKWKRR",
    "RRKWWWWWWWWWWKRRRRKWWKKWKKKWWKRR",
    "RRKWWWWWWWWWWKRRRRKWWKKKKKWWWKRR",
    "RRKWWWWWWWWWWKRRRRKWWWKKKWWWWKRR",
    "RRKWWWWWWWWWWKRRRRKWWWWKWWWWWKRR",
    "RRKWWWWWWWWWWKRRRRKWWWWWWWWWWKRR",
    "RRKKKKKKKKKKKKRRRRKKKKKKKKKKKKRR",
    "RRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRR",
    "RRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRR",
};

// Cursor 124: a black tick; the hot spot is its lowest point, (9, 22).
const char* const s_apsCheckCursor[] = {
    "................................",
    "................................",
    "................................",
    "..........................K.....",
    ".........................KK.....",
    "........................KKK.....",
    ".......................KKK......",
    "......................KKK.......",
    ".....................KKK........",
    "....................KKK.........",
    "...................KKK..........",
    "..................KKK...........",
    ".................KKK............",
    "................KKK.............",
    "...K...........KKK..............",
    "...KK.........KKK...............",
    "...KKK.......KKK................",
    "....KKK.....KKK.................",
    ".....KKK...KKK..................",
    "......KKK.KKK...................",
    ".......KKKKK....................",
    "........KKK.....................",
    ".........K......................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
};

// Cursor 123: a vertical double-headed arrow with two bars across its
// middle, black with a white outline; the hot spot is its centre, (15, 15).
const char* const s_apsMoveCursor[] = {
    "................................",
    "................................",
    "..............WWW...............",
    ".............WWKWW..............",
    "............WWKKKWW.............",
    "...........WWKKKKKWW............",
    "..........WWKKKKKKKWW...........",
    "..........WKKKKKKKKKW...........",
    "..........WWWWWKWWWWW...........",
    "..............WKW...............",
    "..............WKW...............",
    ".......WWWWWWWWKWWWWWWWW........",
    ".......WKKKKKKKKKKKKKKKW........",
    ".......WKKKKKKKKKKKKKKKW........",
    ".......WWWWWWWWKWWWWWWWW........",
    "..............WKW...............",
    ".......WWWWWWWWKWWWWWWWW........",
    ".......WKKKKKKKKKKKKKKKW........",
    ".......WKKKKKKKKKKKKKKKW........",
    ".......WWWWWWWWKWWWWWWWW........",
    "..............WKW...............",
    "..............WKW...............",
    "..........WWWWWKWWWWW...........",
    "..........WKKKKKKKKKW...........",
    "..........WWKKKKKKKWW...........",
    "...........WWKKKKKWW............",
    "............WWKKKWW.............",
    ".............WWKWW..............",
    "..............WWW...............",
    "................................",
    "................................",
    "................................",
};

// Icon 124: the tip light bulb.
const char* const s_apsTipIcon[] = {
    "................................",
    "................................",
    "................................",
    ".............KKKKKK.............",
    "...........KKYYYYYYKK...........",
    "..........KYWYYYYYYYYK..........",
    ".........KYWYYYYYYYYYYK.........",
    "........KYWYYYYYYYYYYYYK........",
    "........KYWYYYYYYYYYYYYK........",
    ".......KYWYYYYYYYYYYYYYYK.......",
    ".......KYWYYYYYYYYYYYYYYK.......",
    ".......KYYYYYYYYYYYYYYYYK.......",
    ".......KYYYYYYYYYYYYYYYYK.......",
    ".......KYYYYYOYYYYOYYYYYK.......",
    ".......KYYYYYOOOOOOYYYYYK.......",
    "........KYYYYYOYYOYYYYYK........",
    "........KYYYYYOYYOYYYYYK........",
    ".........KYYYYOYYOYYYYK.........",
    "..........KYYYOYYOYYYK..........",
    "..........KYYYOYYOYYYK..........",
    "...........KYYYYYYYYK...........",
    "...........KYYYYYYYYK...........",
    "...........KYYYYYYYYK...........",
    "..........KSSSSSSSSSSK..........",
    "..........KGGGGGGGGGGK..........",
    "..........KSSSSSSSSSSK..........",
    "..........KGGGGGGGGGGK..........",
    "..........KSSSSSSSSSSK..........",
    "..........KGGGGGGGGGGK..........",
    "..........KKKKKKKKKKKK..........",
    ".............KKKKKK.............",
    "................................",
};

// The previous-record button: normal 112, pressed 118, focused 123,
// disabled 398.
const char* const s_apsPrevNormal[] = {
    "WWWWWWWWWWWWWWWWK",
    "WSSSSSSSSSSSSSSGK",
    "WSSSSSSSSSSSSSSGK",
    "WSSSSSSSSSSSSSSGK",
    "WSSSSSSSSSSSSSSGK",
    "WSSSSSSSSKSSSSSGK",
    "WSSSSSSSKKSSSSSGK",
    "WSSSSSSKKKSSSSSGK",
    "WSSSSSKKKKSSSSSGK",
    "WSSSSSSKKKSSSSSGK",
    "WSSSSSSSKKSSSSSGK",
    "WSSSSSSSSKSSSSSGK",
    "WSSSSSSSSSSSSSSGK",
    "WSSSSSSSSSSSSSSGK",
    "WSSSSSSSSSSSSSSGK",
    "WSSSSSSSSSSSSSSGK",
    "WGGGGGGGGGGGGGGGK",
    "KKKKKKKKKKKKKKKKK",
};

// The bevel is turned round: black and grey run along the top and left, white along the bottom and
// right. The arrow moves one pixel right and one down, its tip going from column 6, row 8 of the
// normal image to column 7, row 9, so the button seems to sink. This drawing is 18 by 19 pixels,
// while the normal, focused and disabled ones are 17 by 18, so do not take its size from theirs.
const char* const s_apsPrevPressed[] = {
    "KKKKKKKKKKKKKKKKKK",
    "KGGGGGGGGGGGGGGGGW",
    "KGSSSSSSSSSSSSSSSW",
    "KGSSSSSSSSSSSSSSSW",
    "KGSSSSSSSSSSSSSSSW",
    "KGSSSSSSSSSSSSSSSW",
    "KGSSSSSSSSKSSSSSSW",
    "KGSSSSSSSKKSSSSSSW",
    "KGSSSSSSKKKSSSSSSW",
    "KGSSSSSKKKKSSSSSSW",
    "KGSSSSSSKKKSSSSSSW",
    "KGSSSSSSSKKSSSSSSW",
    "KGSSSSSSSSKSSSSSSW",
    "KGSSSSSSSSSSSSSSSW",
    "KGSSSSSSSSSSSSSSSW",
    "KGSSSSSSSSSSSSSSSW",
    "KGSSSSSSSSSSSSSSSW",
    "KGSSSSSSSSSSSSSSSW",
    "KWWWWWWWWWWWWWWWWW",
};

// The normal image with a black frame one pixel wide inside the bevel, on columns 2 and 13 and
// rows 2 and 14. The arrow keeps its place, so gaining the focus does not make it jump. A change
// to the normal arrow must be repeated here.
const char* const s_apsPrevFocused[] = {
    "WWWWWWWWWWWWWWWWK",
    "WSSSSSSSSSSSSSSGK",
    "WSKKKKKKKKKKKKSGK",
    "WSKSSSSSSSSSSKSGK",
    "WSKSSSSSSSSSSKSGK",
    "WSKSSSSSSKSSSKSGK",
    "WSKSSSSSKKSSSKSGK",
    "WSKSSSSKKKSSSKSGK",
    "WSKSSSKKKKSSSKSGK",
    "WSKSSSSKKKSSSKSGK",
    "WSKSSSSSKKSSSKSGK",
    "WSKSSSSSSKSSSKSGK",
    "WSKSSSSSSSSSSKSGK",
    "WSKSSSSSSSSSSKSGK",
    "WSKKKKKKKKKKKKSGK",
    "WSSSSSSSSSSSSSSGK",
    "WGGGGGGGGGGGGGGGK",
    "KKKKKKKKKKKKKKKKK",
};

// The normal image with the arrow in grey 'G' instead of black 'K'. The bevel is unchanged, so
// only the arrow shows the state.
const char* const s_apsPrevDisabled[] = {
    "WWWWWWWWWWWWWWWWK",
    "WSSSSSSSSSSSSSSGK",
    "WSSSSSSSSSSSSSSGK",
    "WSSSSSSSSSSSSSSGK",
    "WSSSSSSSSSSSSSSGK",
    "WSSSSSSSSGSSSSSGK",
    "WSSSSSSSGGSSSSSGK",
    "WSSSSSSGGGSSSSSGK",
    "WSSSSSGGGGSSSSSGK",
    "WSSSSSSGGGSSSSSGK",
    "WSSSSSSSGGSSSSSGK",
    "WSSSSSSSSGSSSSSGK",
    "WSSSSSSSSSSSSSSGK",
    "WSSSSSSSSSSSSSSGK",
    "WSSSSSSSSSSSSSSGK",
    "WSSSSSSSSSSSSSSGK",
    "WGGGGGGGGGGGGGGGK",
    "KKKKKKKKKKKKKKKKK",
};

// The next-record button: normal 114, pressed 116, focused 122,
// disabled 397.
const char* const s_apsNextNormal[] = {
    "WWWWWWWWWWWWWWWWK",
    "WSSSSSSSSSSSSSSGK",
    "WSSSSSSSSSSSSSSGK",
    "WSSSSSSSSSSSSSSGK",
    "WSSSSSSSSSSSSSSGK",
    "WSSSSSKSSSSSSSSGK",
    "WSSSSSKKSSSSSSSGK",
    "WSSSSSKKKSSSSSSGK",
    "WSSSSSKKKKSSSSSGK",
    "WSSSSSKKKSSSSSSGK",
    "WSSSSSKKSSSSSSSGK",
    "WSSSSSKSSSSSSSSGK",
    "WSSSSSSSSSSSSSSGK",
    "WSSSSSSSSSSSSSSGK",
    "WSSSSSSSSSSSSSSGK",
    "WSSSSSSSSSSSSSSGK",
    "WGGGGGGGGGGGGGGGK",
    "KKKKKKKKKKKKKKKKK",
};

// Sunken in the same way as the pressed previous button: the bevel is reversed and the arrow's tip
// goes from column 9, row 8 to column 10, row 9. Here the size stays 17 by 18, as in the other
// three next images.
const char* const s_apsNextPressed[] = {
    "KKKKKKKKKKKKKKKKK",
    "KGGGGGGGGGGGGGGGW",
    "KGSSSSSSSSSSSSSSW",
    "KGSSSSSSSSSSSSSSW",
    "KGSSSSSSSSSSSSSSW",
    "KGSSSSSSSSSSSSSSW",
    "KGSSSSSKSSSSSSSSW",
    "KGSSSSSKKSSSSSSSW",
    "KGSSSSSKKKSSSSSSW",
    "KGSSSSSKKKKSSSSSW",
    "KGSSSSSKKKSSSSSSW",
    "KGSSSSSKKSSSSSSSW",
    "KGSSSSSKSSSSSSSSW",
    "KGSSSSSSSSSSSSSSW",
    "KGSSSSSSSSSSSSSSW",
    "KGSSSSSSSSSSSSSSW",
    "KGSSSSSSSSSSSSSSW",
    "KWWWWWWWWWWWWWWWW",
};

// The frame has the same columns and rows as in s_apsPrevFocused, so both buttons show the focus
// alike; the arrow stays where the normal image has it.
const char* const s_apsNextFocused[] = {
    "WWWWWWWWWWWWWWWWK",
    "WSSSSSSSSSSSSSSGK",
    "WSKKKKKKKKKKKKSGK",
    "WSKSSSSSSSSSSKSGK",
    "WSKSSSSSSSSSSKSGK",
    "WSKSSSKSSSSSSKSGK",
    "WSKSSSKKSSSSSKSGK",
    "WSKSSSKKKSSSSKSGK",
    "WSKSSSKKKKSSSKSGK",
    "WSKSSSKKKSSSSKSGK",
    "WSKSSSKKSSSSSKSGK",
    "WSKSSSKSSSSSSKSGK",
    "WSKSSSSSSSSSSKSGK",
    "WSKSSSSSSSSSSKSGK",
    "WSKKKKKKKKKKKKSGK",
    "WSSSSSSSSSSSSSSGK",
    "WGGGGGGGGGGGGGGGK",
    "KKKKKKKKKKKKKKKKK",
};

// As with the previous button, only the arrow's pixels change from 'K' to 'G'.
const char* const s_apsNextDisabled[] = {
    "WWWWWWWWWWWWWWWWK",
    "WSSSSSSSSSSSSSSGK",
    "WSSSSSSSSSSSSSSGK",
    "WSSSSSSSSSSSSSSGK",
    "WSSSSSSSSSSSSSSGK",
    "WSSSSSGSSSSSSSSGK",
    "WSSSSSGGSSSSSSSGK",
    "WSSSSSGGGSSSSSSGK",
    "WSSSSSGGGGSSSSSGK",
    "WSSSSSGGGSSSSSSGK",
    "WSSSSSGGSSSSSSSGK",
    "WSSSSSGSSSSSSSSGK",
    "WSSSSSSSSSSSSSSGK",
    "WSSSSSSSSSSSSSSGK",
    "WSSSSSSSSSSSSSSGK",
    "WSSSSSSSSSSSSSSGK",
    "WGGGGGGGGGGGGGGGK",
    "KKKKKKKKKKKKKKKKK",
};
// clang-format on

struct CImageRow {
    // Needed beside the number, because numbers repeat between kinds: 124 is both a cursor and an
    // icon, and 123 both a bitmap and a cursor.
    ImageResourceKind nKind;
    UINT nID;
    // Points at one of the static arrays above, which the row does not own. No width is stored, so
    // the lengths of the strings are all that carries it.
    const char* const* ppszRows;
    int nRows;
    // The legend must hold the characters the drawing uses: the cursors and the icon need the one
    // with '.'.
    const ImagePaletteEntry* pLegend;
    int nLegend;
    // Column and row of the hot spot, counted from 0 at the top left. Only the two cursors set it;
    // the bitmaps and the icon give 0, 0.
    int nHotSpotX;
    int nHotSpotY;
};

// Expands to two initialisers, the array and its row count, so ppszRows and nRows must stay next
// to each other in CImageRow. The count comes from sizeof, which works only on a true array; a
// pointer would give a wrong number without an error. Adding or removing a line of a drawing
// therefore needs no change in the table.
#define ROWS(a) a, static_cast<int>(sizeof(a) / sizeof(a[0]))
// Fills pLegend and nLegend in the same way, here with a count of 16.
#define COLOURS s_aColours, static_cast<int>(sizeof(s_aColours) / sizeof(s_aColours[0]))
// The legend with the transparent entry, so the count is 17.
#define MASKED s_aMasked, static_cast<int>(sizeof(s_aMasked) / sizeof(s_aMasked[0]))

// One row for each drawing; a new array reaches the module only when it gets a row here. The
// initialisers follow the field order of CImageRow, so the first row becomes ImgBitmap,
// IDB_PREV_NORMAL, s_apsPrevNormal, 18, s_aColours, 16, 0, 0.
const CImageRow s_aImages[] = {
    {ImgBitmap, IDB_PREV_NORMAL, ROWS(s_apsPrevNormal), COLOURS, 0, 0},
    {ImgBitmap, IDB_PREV_PRESSED, ROWS(s_apsPrevPressed), COLOURS, 0, 0},
    {ImgBitmap, IDB_PREV_FOCUSED, ROWS(s_apsPrevFocused), COLOURS, 0, 0},
    {ImgBitmap, IDB_PREV_DISABLED, ROWS(s_apsPrevDisabled), COLOURS, 0, 0},
    {ImgBitmap, IDB_NEXT_NORMAL, ROWS(s_apsNextNormal), COLOURS, 0, 0},
    {ImgBitmap, IDB_NEXT_PRESSED, ROWS(s_apsNextPressed), COLOURS, 0, 0},
    {ImgBitmap, IDB_NEXT_FOCUSED, ROWS(s_apsNextFocused), COLOURS, 0, 0},
    {ImgBitmap, IDB_NEXT_DISABLED, ROWS(s_apsNextDisabled), COLOURS, 0, 0},
    {ImgBitmap, IDB_CHECK_BOXES, ROWS(s_apsCheckBoxes), COLOURS, 0, 0},
    {ImgCursor, IDCUR_CHECK, ROWS(s_apsCheckCursor), MASKED, 9, 22},
    {ImgCursor, IDCUR_MOVE, ROWS(s_apsMoveCursor), MASKED, 15, 15},
    {ImgIcon, IDI_TIP, ROWS(s_apsTipIcon), MASKED, 0, 0},
};

#undef ROWS
#undef COLOURS
#undef MASKED

}  // namespace

// Parses and adds the images in table order and stops at the first that fails. Nothing is rolled
// back, so a caller that gets FALSE holds a partly filled module; FerryCreateEnglishResources
// drops the whole module in that case. strReason is written only on failure.
BOOL FerryAddEnglishImages(CResourceModule& module, CString& strReason) {
    for (const CImageRow& row : s_aImages) {
        // Declared inside the loop, so each row starts with a fresh image and an empty fault, and
        // nothing carries over from the row before.
        CImageResource image;
        CString strFault;
        if (!ParseImageRows(row.ppszRows, row.nRows, row.pLegend, row.nLegend, image, strFault)) {
            // Puts the number before the parser's own text, which is not given the id and so could
            // not name the image. For bitmap 312 the reason begins "image 312: ".
            strReason.Format("image %u: %s", row.nID, strFault.GetString());
            return FALSE;
        }
        // The parser is not passed the hot spot, so it is filled in afterwards, and before
        // SetImage receives the image.
        image.m_nHotSpotX = row.nHotSpotX;
        image.m_nHotSpotY = row.nHotSpotY;
        // Kind and number together are the key, which keeps cursor 124 and icon 124 apart.
        module.SetImage(row.nKind, row.nID, image);
    }
    return TRUE;
}
