// The numbers of the module's resources: strings, dialog templates and their
// controls, bitmaps, cursors and the icon.
//
// Each kind has its own numbers, so the same number may name a string and a
// dialog (4015, 4016, 4017), a bitmap and a cursor (123) or a cursor and an
// icon (124). Language libraries use these numbers too. Constants only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include "platform/base/Types.h"

// The language of the built-in set.
constexpr WORD kEnglishLanguage = 1033;

// Strings: field labels.
constexpr UINT IDS_LAST_NAME = 192;
constexpr UINT IDS_FIRST_NAME = 193;
constexpr UINT IDS_TITLE = 194;
constexpr UINT IDS_COMPANY = 195;
constexpr UINT IDS_WORK = 196;
constexpr UINT IDS_HOME = 197;
constexpr UINT IDS_FAX = 198;
constexpr UINT IDS_EMAIL = 199;
constexpr UINT IDS_CATEGORY = 200;
constexpr UINT IDS_ADDRESS = 201;
constexpr UINT IDS_CITY = 202;
constexpr UINT IDS_STATE = 203;
constexpr UINT IDS_ZIP = 204;
constexpr UINT IDS_COUNTRY = 205;
constexpr UINT IDS_NOTE = 206;
constexpr UINT IDS_CUSTOM1 = 207;
constexpr UINT IDS_CUSTOM2 = 208;
constexpr UINT IDS_CUSTOM3 = 209;
constexpr UINT IDS_CUSTOM4 = 210;
constexpr UINT IDS_PRIVATE = 211;
constexpr UINT IDS_PHONE1 = 212;
constexpr UINT IDS_PHONE2 = 213;
constexpr UINT IDS_PHONE3 = 214;
constexpr UINT IDS_PHONE4 = 215;
constexpr UINT IDS_MEMO = 217;
constexpr UINT IDS_UNFILED = 279;
constexpr UINT IDS_PHONE5 = 302;
constexpr UINT IDS_MOBILE = 303;
constexpr UINT IDS_RECORD = 314;
constexpr UINT IDS_PROVINCE = 355;
constexpr UINT IDS_POSTAL_CODE = 356;
constexpr UINT IDS_TOWN = 357;
constexpr UINT IDS_COUNTY = 358;
constexpr UINT IDS_POST_CODE = 359;
// The phonetic readings: only a language library has these texts.
constexpr UINT IDS_LAST_NAME_READING = 450;
constexpr UINT IDS_FIRST_NAME_READING = 451;
constexpr UINT IDS_COMPANY_READING = 452;
// The module's own English names of those three, used when no language
// library names them: 4040 the last name's, 4041 the first name's, 4042 the
// company's reading.
constexpr UINT IDS_LAST_READING_ENGLISH = 4040;
constexpr UINT IDS_FIRST_READING_ENGLISH = 4041;
constexpr UINT IDS_COMPANY_READING_ENGLISH = 4042;

// Strings: file-dialog filters of the built-in file types.
constexpr UINT IDS_FILTER_CSV_IMPORT = 4001;
constexpr UINT IDS_FILTER_TSV_IMPORT = 4002;
constexpr UINT IDS_FILTER_TEXT = 4004;
constexpr UINT IDS_FILTER_TSV_EXPORT = 4005;
constexpr UINT IDS_FILTER_ADDRESS_ARCHIVE = 4006;
constexpr UINT IDS_FILTER_MEMO_ARCHIVE = 4007;
constexpr UINT IDS_FILTER_DATEBOOK_ARCHIVE = 4008;
constexpr UINT IDS_FILTER_TODO_ARCHIVE = 4009;
constexpr UINT IDS_FILTER_CSV_EXPORT = 4014;
constexpr UINT IDS_FILTER_VCARD = 4050;
constexpr UINT IDS_FILTER_VCAL = 4051;

// Strings: messages and keys.
constexpr UINT IDS_TABLE_FULL = 4010;
constexpr UINT IDS_EXPORT_COMPLETE = 4011;
constexpr UINT IDS_EXPORT_OPEN_ERROR = 4012;
constexpr UINT IDS_IMPORT_ORDER_KEY = 4013;
constexpr UINT IDS_MEMO_SPLIT_PROMPT = 4015;  // holds "%d": fill it with FillNumber
constexpr UINT IDS_EXPORT_ERROR_PREFIX = 4016;
constexpr UINT IDS_LABEL_TRUNCATED = 4017;
// The same message for a custom label that came from a file's row of column
// names, and from a vCard's label.
constexpr UINT IDS_HEADER_LABEL_TRUNCATED = 4043;
constexpr UINT IDS_VCARD_LABEL_TRUNCATED = 4044;
constexpr UINT IDS_HEADER_ROW = 4018;      // the import dialog's header-row check box
constexpr UINT IDS_DUPLICATES = 4019;      // the label of the import dialog's duplicates list
constexpr UINT IDS_NEW_CATEGORIES = 4045;  // the import dialog's check box for new categories
// The saved field order was made on a file with more columns than this one.
constexpr UINT IDS_ORDER_FELL_BACK = 4070;
// The progress window's label once Cancel was pressed.
constexpr UINT IDS_IMPORT_STOPPING = 4071;
constexpr UINT IDS_PREFERENCES_SECTION = 30022;
constexpr UINT IDS_PRIVATE_KEY = 30023;

// Dialog templates.
constexpr UINT IDD_EXPORT_FIELDS = 4015;
constexpr UINT IDD_IMPORT_FIELDS = 4016;
constexpr UINT IDD_IMPORT_PROGRESS = 4017;
constexpr UINT IDD_EXPORT_FILE = 4028;
constexpr UINT IDD_IMPORT_FILE = 4030;

// Controls of the module's own dialogs (the file dialogs' standard controls
// are in platform/base/DialogTemplate.h).
constexpr UINT IDC_FILE_LABEL = 4019;
constexpr UINT IDC_RECORD_LABEL = 4020;
constexpr UINT IDC_EXPORT_FIELD_LIST = 4021;
constexpr UINT IDC_CHARSET_COMBO = 4022;
constexpr UINT IDC_DATA_HEADING = 4023;
constexpr UINT IDC_PREV_BUTTON = 4024;
constexpr UINT IDC_NEXT_BUTTON = 4025;
constexpr UINT IDC_FIELD_LIST = 4026;
constexpr UINT IDC_DATA_LIST = 4027;
constexpr UINT IDC_RANGE_ALL = 4029;
constexpr UINT IDC_RANGE_SELECTED = 4031;
constexpr UINT IDC_RESET_ORDER = 4032;
constexpr UINT IDC_PROGRESS_NUMBER = 4033;
constexpr UINT IDC_PROGRESS_LABEL = 4034;
constexpr UINT IDC_HEADER_ROW = 4035;
constexpr UINT IDC_DUPLICATES_COMBO = 4036;
constexpr UINT IDC_DUPLICATES_LABEL = 4037;
constexpr UINT IDC_NEW_CATEGORIES = 4038;
constexpr UINT IDC_HELP_BUTTON = 57670;

// Bitmaps: the arrow buttons (normal, pressed, focused, disabled) and the
// check-box strip of the field list.
constexpr UINT IDB_PREV_NORMAL = 112;
constexpr UINT IDB_NEXT_NORMAL = 114;
constexpr UINT IDB_NEXT_PRESSED = 116;
constexpr UINT IDB_PREV_PRESSED = 118;
constexpr UINT IDB_NEXT_FOCUSED = 122;
constexpr UINT IDB_PREV_FOCUSED = 123;
constexpr UINT IDB_CHECK_BOXES = 312;
constexpr UINT IDB_NEXT_DISABLED = 397;
constexpr UINT IDB_PREV_DISABLED = 398;

// Cursors of the field list.
constexpr UINT IDCUR_MOVE = 123;
constexpr UINT IDCUR_CHECK = 124;

// The tip icon of the field dialogs.
constexpr UINT IDI_TIP = 124;

FERRY_END_EXPORTS
