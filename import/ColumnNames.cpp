#include "import/ColumnNames.h"

#include <algorithm>
#include <unordered_map>

#include "host/AddressTable.h"
#include "import/GetImportFields.h"
#include "import/RecordColumns.h"
#include "import/RecordKinds.h"
#include "platform/base/AnsiFromUtf8.h"
#include "platform/base/CodePage.h"
#include "platform/base/TextConvert.h"
#include "textio/CharSet.h"

namespace {

struct CNameRow {
    const char* pszName;  // UTF-8, as a program writes it
    ColumnTarget nTarget;
    ColumnGroup nGroup;
    PhoneKind nKind;
    int nRank;
};

constexpr ColumnGroup P = GroupPlain;
constexpr ColumnGroup H = GroupHome;
constexpr ColumnGroup W = GroupWork;
constexpr ColumnGroup O = GroupOther;

// clang-format off
const CNameRow kNames[] = {
    // ---- English: Outlook, Google Contacts, Thunderbird, Apple, Yahoo, ours ----
    {"Last Name", ColLastName, P, PhoneOther, 0}, {"Surname", ColLastName, P, PhoneOther, 0},
    {"Family Name", ColLastName, P, PhoneOther, 0}, {"Last", ColLastName, P, PhoneOther, 1},
    {"First Name", ColFirstName, P, PhoneOther, 0}, {"Given Name", ColFirstName, P, PhoneOther, 0},
    {"First", ColFirstName, P, PhoneOther, 1}, {"Forename", ColFirstName, P, PhoneOther, 0},
    {"Phonetic Last Name", ColLastReading, P, PhoneOther, 0}, {"Family Name Yomi", ColLastReading, P, PhoneOther, 0},
    {"Last Name Reading", ColLastReading, P, PhoneOther, 0}, {"Yomi Last Name", ColLastReading, P, PhoneOther, 0},
    {"Phonetic First Name", ColFirstReading, P, PhoneOther, 0}, {"Given Name Yomi", ColFirstReading, P, PhoneOther, 0},
    {"First Name Reading", ColFirstReading, P, PhoneOther, 0}, {"Yomi First Name", ColFirstReading, P, PhoneOther, 0},
    {"Phonetic Company Name", ColCompanyReading, P, PhoneOther, 0}, {"Organization 1 - Yomi Name", ColCompanyReading, P, PhoneOther, 0},
    {"Company Reading", ColCompanyReading, P, PhoneOther, 0}, {"Company Yomi", ColCompanyReading, P, PhoneOther, 0},
    {"Job Title", ColTitle, P, PhoneOther, 0}, {"Organization Title", ColTitle, P, PhoneOther, 0},
    {"Organization 1 - Title", ColTitle, P, PhoneOther, 0}, {"Position", ColTitle, P, PhoneOther, 0},
    {"Title", ColTitle, P, PhoneOther, 1},
    {"Company", ColCompany, P, PhoneOther, 0}, {"Organization", ColCompany, P, PhoneOther, 0},
    {"Organization Name", ColCompany, P, PhoneOther, 0}, {"Organization 1 - Name", ColCompany, P, PhoneOther, 0},
    {"Company Name", ColCompany, P, PhoneOther, 0},
    {"Business Phone", ColPhone, P, PhoneWork, 0}, {"Work Phone", ColPhone, P, PhoneWork, 0},
    {"Office Phone", ColPhone, P, PhoneWork, 0}, {"Work", ColPhone, P, PhoneWork, 0},
    {"Home Phone", ColPhone, P, PhoneHome, 0}, {"Home", ColPhone, P, PhoneHome, 0},
    {"Private Phone", ColPhone, P, PhoneHome, 0},
    {"Business Fax", ColPhone, P, PhoneFax, 0}, {"Home Fax", ColPhone, P, PhoneFax, 0},
    {"Other Fax", ColPhone, P, PhoneFax, 0}, {"Work Fax", ColPhone, P, PhoneFax, 0},
    {"Fax", ColPhone, P, PhoneFax, 0}, {"Fax Number", ColPhone, P, PhoneFax, 0},
    {"Mobile Phone", ColPhone, P, PhoneMobile, 0}, {"Mobile", ColPhone, P, PhoneMobile, 0},
    {"Mobile Number", ColPhone, P, PhoneMobile, 0}, {"Cell Phone", ColPhone, P, PhoneMobile, 0},
    {"Cell", ColPhone, P, PhoneMobile, 0}, {"Cellular", ColPhone, P, PhoneMobile, 0},
    {"Pager", ColPhone, P, PhonePager, 0}, {"Pager Number", ColPhone, P, PhonePager, 0},
    {"Primary Phone", ColPhone, P, PhoneMain, 0}, {"Company Main Phone", ColPhone, P, PhoneMain, 0},
    {"Main Phone", ColPhone, P, PhoneMain, 0}, {"Main", ColPhone, P, PhoneMain, 0},
    {"Other Phone", ColPhone, P, PhoneOther, 0}, {"Phone", ColPhone, P, PhoneOther, 0},
    {"Telephone", ColPhone, P, PhoneOther, 0}, {"Car Phone", ColPhone, P, PhoneOther, 0},
    {"Assistant's Phone", ColPhone, P, PhoneOther, 0}, {"Callback", ColPhone, P, PhoneOther, 0},
    {"Radio Phone", ColPhone, P, PhoneOther, 0}, {"ISDN", ColPhone, P, PhoneOther, 0},
    {"Telex", ColPhone, P, PhoneOther, 0}, {"TTY/TDD Phone", ColPhone, P, PhoneOther, 0},
    {"Other", ColPhone, P, PhoneOther, 0},
    {"Phone 1 - Value", ColPhone, P, PhoneOther, 0}, {"Phone 1 - Type", ColPhoneType, P, PhoneOther, 0},
    {"Phone 1 - Label", ColPhoneType, P, PhoneOther, 0},
    {"E-mail Address", ColEmail, P, PhoneEMail, 0}, {"Email Address", ColEmail, P, PhoneEMail, 0},
    {"E-mail", ColEmail, P, PhoneEMail, 0}, {"Primary Email", ColEmail, P, PhoneEMail, 0},
    {"Secondary Email", ColEmail, P, PhoneEMail, 0}, {"E-mail 1 - Value", ColEmail, P, PhoneEMail, 0},
    {"Work Email", ColEmail, P, PhoneEMail, 0}, {"Home Email", ColEmail, P, PhoneEMail, 0},
    {"Other Email", ColEmail, P, PhoneEMail, 0}, {"Alternate Email", ColEmail, P, PhoneEMail, 0},
    {"E-mail 1 - Type", ColKnownUnused, P, PhoneOther, 0}, {"E-mail 1 - Label", ColKnownUnused, P, PhoneOther, 0},
    {"Home Street", ColStreet, H, PhoneOther, 0}, {"Home Address", ColStreet, H, PhoneOther, 0},
    {"Home City", ColCity, H, PhoneOther, 0}, {"Home State", ColState, H, PhoneOther, 0},
    {"Home Postal Code", ColZip, H, PhoneOther, 0}, {"Home ZipCode", ColZip, H, PhoneOther, 0},
    {"Home Zip", ColZip, H, PhoneOther, 0}, {"Home Country/Region", ColCountry, H, PhoneOther, 0},
    {"Home Country", ColCountry, H, PhoneOther, 0},
    {"Business Street", ColStreet, W, PhoneOther, 0}, {"Business Address", ColStreet, W, PhoneOther, 0},
    {"Business City", ColCity, W, PhoneOther, 0}, {"Business State", ColState, W, PhoneOther, 0},
    {"Business Postal Code", ColZip, W, PhoneOther, 0}, {"Business Country/Region", ColCountry, W, PhoneOther, 0},
    {"Work Address", ColStreet, W, PhoneOther, 0}, {"Work Street", ColStreet, W, PhoneOther, 0},
    {"Work City", ColCity, W, PhoneOther, 0}, {"Work State", ColState, W, PhoneOther, 0},
    {"Work ZipCode", ColZip, W, PhoneOther, 0}, {"Work Zip", ColZip, W, PhoneOther, 0},
    {"Work Postal Code", ColZip, W, PhoneOther, 0}, {"Work Country", ColCountry, W, PhoneOther, 0},
    {"Other Street", ColStreet, O, PhoneOther, 0}, {"Other Address", ColStreet, O, PhoneOther, 0},
    {"Other City", ColCity, O, PhoneOther, 0}, {"Other State", ColState, O, PhoneOther, 0},
    {"Other Postal Code", ColZip, O, PhoneOther, 0}, {"Other Country/Region", ColCountry, O, PhoneOther, 0},
    {"Address", ColStreet, P, PhoneOther, 0}, {"Street", ColStreet, P, PhoneOther, 0},
    {"Street Address", ColStreet, P, PhoneOther, 0}, {"Address 1 - Street", ColStreet, P, PhoneOther, 0},
    {"Address 1 - Formatted", ColStreet, P, PhoneOther, 1},
    {"City", ColCity, P, PhoneOther, 0}, {"Town", ColCity, P, PhoneOther, 0},
    {"Address 1 - City", ColCity, P, PhoneOther, 0},
    {"State", ColState, P, PhoneOther, 0}, {"Region", ColState, P, PhoneOther, 0},
    {"Province", ColState, P, PhoneOther, 0}, {"County", ColState, P, PhoneOther, 0},
    {"Address 1 - Region", ColState, P, PhoneOther, 0},
    {"Zip", ColZip, P, PhoneOther, 0}, {"Zip Code", ColZip, P, PhoneOther, 0},
    {"Postal Code", ColZip, P, PhoneOther, 0}, {"Postcode", ColZip, P, PhoneOther, 0},
    {"Post Code", ColZip, P, PhoneOther, 0}, {"Address 1 - Postal Code", ColZip, P, PhoneOther, 0},
    {"Country", ColCountry, P, PhoneOther, 0}, {"Country/Region", ColCountry, P, PhoneOther, 0},
    {"Address 1 - Country", ColCountry, P, PhoneOther, 0},
    {"Notes", ColNote, P, PhoneOther, 0}, {"Note", ColNote, P, PhoneOther, 0},
    {"Comments", ColNote, P, PhoneOther, 1},
    {"Categories", ColCategory, P, PhoneOther, 0}, {"Category", ColCategory, P, PhoneOther, 0},
    {"Group Membership", ColCategory, P, PhoneOther, 1}, {"Groups", ColCategory, P, PhoneOther, 1},
    {"Labels", ColCategory, P, PhoneOther, 1},
    {"Private", ColPrivate, P, PhoneOther, 0},
    {"Birthday", ColBirthday, P, PhoneOther, 0}, {"Date of Birth", ColBirthday, P, PhoneOther, 0},
    {"Birth Date", ColBirthday, P, PhoneOther, 0},
    {"Web Page", ColWebPage, P, PhoneOther, 0}, {"Website", ColWebPage, P, PhoneOther, 0},
    {"Home Page", ColWebPage, P, PhoneOther, 0}, {"Personal Web Page", ColWebPage, P, PhoneOther, 0},
    {"Website 1 - Value", ColWebPage, P, PhoneOther, 0},
    {"Custom", ColCustom, P, PhoneOther, 0}, {"Custom Field", ColCustom, P, PhoneOther, 0},
    {"User", ColCustom, P, PhoneOther, 0},
    {"Memo", ColMemo, P, PhoneOther, 0}, {"Memo Text", ColMemo, P, PhoneOther, 0},
    {"Text", ColMemo, P, PhoneOther, 1}, {"Body", ColMemo, P, PhoneOther, 1},
    {"Middle Name", ColKnownUnused, P, PhoneOther, 0}, {"Additional Name", ColKnownUnused, P, PhoneOther, 0},
    {"Suffix", ColKnownUnused, P, PhoneOther, 0}, {"Name Prefix", ColKnownUnused, P, PhoneOther, 0},
    {"Name Suffix", ColKnownUnused, P, PhoneOther, 0}, {"Nickname", ColKnownUnused, P, PhoneOther, 0},
    {"Display Name", ColKnownUnused, P, PhoneOther, 0}, {"Name", ColKnownUnused, P, PhoneOther, 0},
    {"Department", ColKnownUnused, P, PhoneOther, 0}, {"Screen Name", ColKnownUnused, P, PhoneOther, 0},
    {"E-mail Type", ColKnownUnused, P, PhoneOther, 0}, {"E-mail Display Name", ColKnownUnused, P, PhoneOther, 0},
    {"Anniversary", ColKnownUnused, P, PhoneOther, 0}, {"Birth Year", ColKnownUnused, P, PhoneOther, 0},
    {"Birth Month", ColKnownUnused, P, PhoneOther, 0}, {"Birth Day", ColKnownUnused, P, PhoneOther, 0},
    {"File As", ColKnownUnused, P, PhoneOther, 0}, {"Home Street 2", ColKnownUnused, P, PhoneOther, 1},
    {"Address 1 - Type", ColKnownUnused, P, PhoneOther, 0}, {"Address 1 - PO Box", ColKnownUnused, P, PhoneOther, 0},
    {"Address 1 - Extended Address", ColKnownUnused, P, PhoneOther, 0}, {"Address 1 - Label", ColKnownUnused, P, PhoneOther, 0},
    {"Organization 1 - Type", ColKnownUnused, P, PhoneOther, 0}, {"Organization 1 - Department", ColKnownUnused, P, PhoneOther, 0},
    {"Website 1 - Type", ColKnownUnused, P, PhoneOther, 0}, {"Gender", ColKnownUnused, P, PhoneOther, 0},
    {"Initials", ColKnownUnused, P, PhoneOther, 0}, {"Sensitivity", ColKnownUnused, P, PhoneOther, 0},
    {"Office Location", ColKnownUnused, P, PhoneOther, 0}, {"Spouse", ColKnownUnused, P, PhoneOther, 0},
    {"Keywords", ColKnownUnused, P, PhoneOther, 0}, {"Language", ColKnownUnused, P, PhoneOther, 0},
    {"Photo", ColKnownUnused, P, PhoneOther, 0}, {"Occupation", ColKnownUnused, P, PhoneOther, 0},
    {"Priority", ColKnownUnused, P, PhoneOther, 0}, {"Location", ColKnownUnused, P, PhoneOther, 0},
    {"Last Name Yomi", ColLastReading, P, PhoneOther, 0}, {"First Name Yomi", ColFirstReading, P, PhoneOther, 0},

    // ---- German ----
    {"Nachname", ColLastName, P, PhoneOther, 0}, {"Familienname", ColLastName, P, PhoneOther, 0},
    {"Vorname", ColFirstName, P, PhoneOther, 0},
    {"Berufsbezeichnung", ColTitle, P, PhoneOther, 0}, {"Arbeitstitel", ColTitle, P, PhoneOther, 0},
    {"Firma", ColCompany, P, PhoneOther, 0}, {"Unternehmen", ColCompany, P, PhoneOther, 0},
    {"Organisation", ColCompany, P, PhoneOther, 0},
    {"Telefon geschäftlich", ColPhone, P, PhoneWork, 0}, {"Tel. dienstlich", ColPhone, P, PhoneWork, 0},
    {"Telefon privat", ColPhone, P, PhoneHome, 0}, {"Tel. privat", ColPhone, P, PhoneHome, 0},
    {"Fax geschäftlich", ColPhone, P, PhoneFax, 0}, {"Fax privat", ColPhone, P, PhoneFax, 0},
    {"Weiteres Fax", ColPhone, P, PhoneFax, 0}, {"Fax-Nummer", ColPhone, P, PhoneFax, 0},
    {"Mobiltelefon", ColPhone, P, PhoneMobile, 0}, {"Mobil-Tel.-Nr.", ColPhone, P, PhoneMobile, 0},
    {"Handy", ColPhone, P, PhoneMobile, 0}, {"Mobil", ColPhone, P, PhoneMobile, 0},
    {"Pager-Nummer", ColPhone, P, PhonePager, 0},
    {"Haupttelefon", ColPhone, P, PhoneMain, 0}, {"Telefon Firma", ColPhone, P, PhoneMain, 0},
    {"Weiteres Telefon", ColPhone, P, PhoneOther, 0}, {"Telefon", ColPhone, P, PhoneOther, 0},
    {"Autotelefon", ColPhone, P, PhoneOther, 0}, {"Telefon Assistent", ColPhone, P, PhoneOther, 0},
    {"Rückmeldung", ColPhone, P, PhoneOther, 0},
    {"E-Mail-Adresse", ColEmail, P, PhoneEMail, 0}, {"E-Mail 2: Adresse", ColEmail, P, PhoneEMail, 0},
    {"Primäre E-Mail-Adresse", ColEmail, P, PhoneEMail, 0}, {"Sekundäre E-Mail-Adresse", ColEmail, P, PhoneEMail, 0},
    {"Straße geschäftlich", ColStreet, W, PhoneOther, 0}, {"Ort geschäftlich", ColCity, W, PhoneOther, 0},
    {"Region geschäftlich", ColState, W, PhoneOther, 0}, {"Bundesland/Kanton geschäftlich", ColState, W, PhoneOther, 0},
    {"Postleitzahl geschäftlich", ColZip, W, PhoneOther, 0}, {"Land/Region geschäftlich", ColCountry, W, PhoneOther, 0},
    {"Dienstlich: Adresse", ColStreet, W, PhoneOther, 0}, {"Dienstlich: Ort", ColCity, W, PhoneOther, 0},
    {"Dienstlich: Bundesland", ColState, W, PhoneOther, 0}, {"Dienstlich: PLZ", ColZip, W, PhoneOther, 0},
    {"Dienstlich: Land", ColCountry, W, PhoneOther, 0},
    {"Straße privat", ColStreet, H, PhoneOther, 0}, {"Ort privat", ColCity, H, PhoneOther, 0},
    {"Region privat", ColState, H, PhoneOther, 0}, {"Bundesland/Kanton privat", ColState, H, PhoneOther, 0},
    {"Postleitzahl privat", ColZip, H, PhoneOther, 0}, {"Land/Region privat", ColCountry, H, PhoneOther, 0},
    {"Privat: Adresse", ColStreet, H, PhoneOther, 0}, {"Privat: Ort", ColCity, H, PhoneOther, 0},
    {"Privat: Bundesland", ColState, H, PhoneOther, 0}, {"Privat: PLZ", ColZip, H, PhoneOther, 0},
    {"Privat: Land", ColCountry, H, PhoneOther, 0},
    {"Weitere Straße", ColStreet, O, PhoneOther, 0}, {"Weiterer Ort", ColCity, O, PhoneOther, 0},
    {"Weitere/r/s Bundesland/Kanton", ColState, O, PhoneOther, 0}, {"Weitere Postleitzahl", ColZip, O, PhoneOther, 0},
    {"Weiteres/r Land/Region", ColCountry, O, PhoneOther, 0},
    {"Straße", ColStreet, P, PhoneOther, 0}, {"Adresse", ColStreet, P, PhoneOther, 0},
    {"Ort", ColCity, P, PhoneOther, 0}, {"Stadt", ColCity, P, PhoneOther, 0},
    {"Bundesland", ColState, P, PhoneOther, 0}, {"PLZ", ColZip, P, PhoneOther, 0},
    {"Postleitzahl", ColZip, P, PhoneOther, 0}, {"Land", ColCountry, P, PhoneOther, 0},
    {"Notizen", ColNote, P, PhoneOther, 0}, {"Notiz", ColNote, P, PhoneOther, 0},
    {"Anmerkungen", ColNote, P, PhoneOther, 1},
    {"Kategorien", ColCategory, P, PhoneOther, 0}, {"Kategorie", ColCategory, P, PhoneOther, 0},
    {"Gruppen", ColCategory, P, PhoneOther, 1},
    {"Geburtstag", ColBirthday, P, PhoneOther, 0}, {"Geburtsdatum", ColBirthday, P, PhoneOther, 0},
    {"Webseite", ColWebPage, P, PhoneOther, 0}, {"Homepage", ColWebPage, P, PhoneOther, 0},
    {"Benutzerdef.", ColCustom, P, PhoneOther, 0}, {"Benutzerdefiniert", ColCustom, P, PhoneOther, 0},
    {"Benutzer", ColCustom, P, PhoneOther, 0},
    {"Anrede", ColKnownUnused, P, PhoneOther, 0}, {"Weitere Vornamen", ColKnownUnused, P, PhoneOther, 0},
    {"Abteilung", ColKnownUnused, P, PhoneOther, 0}, {"Anzeigename", ColKnownUnused, P, PhoneOther, 0},
    {"Spitzname", ColKnownUnused, P, PhoneOther, 0}, {"Messenger-Name", ColKnownUnused, P, PhoneOther, 0},
    {"Geburtsjahr", ColKnownUnused, P, PhoneOther, 0}, {"Geburtsmonat", ColKnownUnused, P, PhoneOther, 0},
    {"E-Mail-Typ", ColKnownUnused, P, PhoneOther, 0}, {"E-Mail: Angezeigter Name", ColKnownUnused, P, PhoneOther, 0},
    {"Jahrestag", ColKnownUnused, P, PhoneOther, 0}, {"Privat", ColKnownUnused, P, PhoneOther, 0},

    // ---- French ----
    {"Nom", ColLastName, P, PhoneOther, 0}, {"Nom de famille", ColLastName, P, PhoneOther, 0},
    {"Prénom", ColFirstName, P, PhoneOther, 0},
    {"Fonction", ColTitle, P, PhoneOther, 0}, {"Titre du poste", ColTitle, P, PhoneOther, 0},
    {"Poste", ColTitle, P, PhoneOther, 0},
    {"Société", ColCompany, P, PhoneOther, 0}, {"Entreprise", ColCompany, P, PhoneOther, 0},
    {"Téléphone bureau", ColPhone, P, PhoneWork, 0}, {"Tél. bureau", ColPhone, P, PhoneWork, 0},
    {"Téléphone professionnel", ColPhone, P, PhoneWork, 0}, {"Téléphone (bureau)", ColPhone, P, PhoneWork, 0},
    {"Téléphone domicile", ColPhone, P, PhoneHome, 0}, {"Tél. domicile", ColPhone, P, PhoneHome, 0},
    {"Téléphone personnel", ColPhone, P, PhoneHome, 0},
    {"Télécopie bureau", ColPhone, P, PhoneFax, 0}, {"Télécopie domicile", ColPhone, P, PhoneFax, 0},
    {"Télécopie", ColPhone, P, PhoneFax, 0}, {"Télécopie (bureau)", ColPhone, P, PhoneFax, 0},
    {"Tél. mobile", ColPhone, P, PhoneMobile, 0}, {"Téléphone mobile", ColPhone, P, PhoneMobile, 0},
    {"Portable", ColPhone, P, PhoneMobile, 0},
    {"Récepteur de radiomessagerie", ColPhone, P, PhonePager, 0}, {"Bip", ColPhone, P, PhonePager, 0},
    {"Téléphone principal", ColPhone, P, PhoneMain, 0}, {"Téléphone société", ColPhone, P, PhoneMain, 0},
    {"Autre téléphone", ColPhone, P, PhoneOther, 0}, {"Téléphone", ColPhone, P, PhoneOther, 0},
    {"Téléphone voiture", ColPhone, P, PhoneOther, 0},
    {"Adresse de messagerie", ColEmail, P, PhoneEMail, 0}, {"Adresse e-mail", ColEmail, P, PhoneEMail, 0},
    {"Courriel", ColEmail, P, PhoneEMail, 0}, {"Adresse électronique principale", ColEmail, P, PhoneEMail, 0},
    {"Adresse électronique secondaire", ColEmail, P, PhoneEMail, 0},
    {"Rue (bureau)", ColStreet, W, PhoneOther, 0}, {"Ville (bureau)", ColCity, W, PhoneOther, 0},
    {"Dép/Région (bureau)", ColState, W, PhoneOther, 0}, {"Code postal (bureau)", ColZip, W, PhoneOther, 0},
    {"Pays/Région (bureau)", ColCountry, W, PhoneOther, 0},
    {"Rue (domicile)", ColStreet, H, PhoneOther, 0}, {"Ville (domicile)", ColCity, H, PhoneOther, 0},
    {"Dép/Région (domicile)", ColState, H, PhoneOther, 0}, {"Code postal (domicile)", ColZip, H, PhoneOther, 0},
    {"Pays/Région (domicile)", ColCountry, H, PhoneOther, 0},
    {"Rue (autre)", ColStreet, O, PhoneOther, 0}, {"Ville (autre)", ColCity, O, PhoneOther, 0},
    {"Dép/Région (autre)", ColState, O, PhoneOther, 0}, {"Code postal (autre)", ColZip, O, PhoneOther, 0},
    {"Pays/Région (autre)", ColCountry, O, PhoneOther, 0},
    {"Rue", ColStreet, P, PhoneOther, 0}, {"Ville", ColCity, P, PhoneOther, 0},
    {"Département", ColState, P, PhoneOther, 0}, {"Code postal", ColZip, P, PhoneOther, 0},
    {"Pays", ColCountry, P, PhoneOther, 0}, {"Pays/Région", ColCountry, P, PhoneOther, 0},
    {"Remarques", ColNote, P, PhoneOther, 1}, {"Commentaires", ColNote, P, PhoneOther, 1},
    {"Catégories", ColCategory, P, PhoneOther, 0}, {"Catégorie", ColCategory, P, PhoneOther, 0},
    {"Groupes", ColCategory, P, PhoneOther, 1},
    {"Anniversaire", ColBirthday, P, PhoneOther, 0}, {"Date de naissance", ColBirthday, P, PhoneOther, 0},
    {"Page Web", ColWebPage, P, PhoneOther, 0}, {"Site Web", ColWebPage, P, PhoneOther, 0},
    {"Personnalisé", ColCustom, P, PhoneOther, 0},
    {"Titre", ColKnownUnused, P, PhoneOther, 0}, {"Deuxième prénom", ColKnownUnused, P, PhoneOther, 0},
    {"Suffixe", ColKnownUnused, P, PhoneOther, 0}, {"Service", ColKnownUnused, P, PhoneOther, 0},
    {"Surnom", ColKnownUnused, P, PhoneOther, 0}, {"Nom complet", ColKnownUnused, P, PhoneOther, 0},

    // ---- Spanish ----
    {"Apellidos", ColLastName, P, PhoneOther, 0}, {"Apellido", ColLastName, P, PhoneOther, 0},
    {"Nombre", ColFirstName, P, PhoneOther, 0},
    {"Puesto", ColTitle, P, PhoneOther, 0}, {"Cargo", ColTitle, P, PhoneOther, 0},
    {"Organización", ColCompany, P, PhoneOther, 0}, {"Compañía", ColCompany, P, PhoneOther, 0},
    {"Empresa", ColCompany, P, PhoneOther, 0},
    {"Teléfono del trabajo", ColPhone, P, PhoneWork, 0}, {"Teléfono de la oficina", ColPhone, P, PhoneWork, 0},
    {"Teléfono particular", ColPhone, P, PhoneHome, 0}, {"Teléfono de casa", ColPhone, P, PhoneHome, 0},
    {"Fax del trabajo", ColPhone, P, PhoneFax, 0}, {"Fax particular", ColPhone, P, PhoneFax, 0},
    {"Teléfono móvil", ColPhone, P, PhoneMobile, 0}, {"Móvil", ColPhone, P, PhoneMobile, 0},
    {"Celular", ColPhone, P, PhoneMobile, 0},
    {"Localizador", ColPhone, P, PhonePager, 0}, {"Buscapersonas", ColPhone, P, PhonePager, 0},
    {"Teléfono principal", ColPhone, P, PhoneMain, 0},
    {"Otro teléfono", ColPhone, P, PhoneOther, 0}, {"Teléfono", ColPhone, P, PhoneOther, 0},
    {"Dirección de correo electrónico", ColEmail, P, PhoneEMail, 0}, {"Correo electrónico", ColEmail, P, PhoneEMail, 0},
    {"Calle del trabajo", ColStreet, W, PhoneOther, 0}, {"Ciudad de trabajo", ColCity, W, PhoneOther, 0},
    {"Provincia o estado de trabajo", ColState, W, PhoneOther, 0}, {"Código postal del trabajo", ColZip, W, PhoneOther, 0},
    {"País o región del trabajo", ColCountry, W, PhoneOther, 0},
    {"Calle particular", ColStreet, H, PhoneOther, 0}, {"Ciudad particular", ColCity, H, PhoneOther, 0},
    {"Provincia o estado particular", ColState, H, PhoneOther, 0}, {"Código postal particular", ColZip, H, PhoneOther, 0},
    {"País o región particular", ColCountry, H, PhoneOther, 0},
    {"Otra calle", ColStreet, O, PhoneOther, 0}, {"Otra ciudad", ColCity, O, PhoneOther, 0},
    {"Otra provincia o estado", ColState, O, PhoneOther, 0}, {"Otro código postal", ColZip, O, PhoneOther, 0},
    {"Otro país o región", ColCountry, O, PhoneOther, 0},
    {"Dirección", ColStreet, P, PhoneOther, 0}, {"Calle", ColStreet, P, PhoneOther, 0},
    {"Ciudad", ColCity, P, PhoneOther, 0}, {"Provincia", ColState, P, PhoneOther, 0},
    {"Estado", ColState, P, PhoneOther, 0}, {"Código postal", ColZip, P, PhoneOther, 0},
    {"País", ColCountry, P, PhoneOther, 0},
    {"Notas", ColNote, P, PhoneOther, 0}, {"Categorías", ColCategory, P, PhoneOther, 0},
    {"Cumpleaños", ColBirthday, P, PhoneOther, 0}, {"Fecha de nacimiento", ColBirthday, P, PhoneOther, 0},
    {"Página web", ColWebPage, P, PhoneOther, 0}, {"Sitio web", ColWebPage, P, PhoneOther, 0},
    {"Segundo nombre", ColKnownUnused, P, PhoneOther, 0}, {"Sufijo", ColKnownUnused, P, PhoneOther, 0},
    {"Departamento", ColKnownUnused, P, PhoneOther, 0}, {"Apodo", ColKnownUnused, P, PhoneOther, 0},
    {"Tratamiento", ColKnownUnused, P, PhoneOther, 0},

    // ---- Italian ----
    {"Cognome", ColLastName, P, PhoneOther, 0}, {"Nome", ColFirstName, P, PhoneOther, 0},
    {"Posizione", ColTitle, P, PhoneOther, 0}, {"Qualifica", ColTitle, P, PhoneOther, 0},
    {"Ruolo", ColTitle, P, PhoneOther, 0},
    {"Società", ColCompany, P, PhoneOther, 0}, {"Azienda", ColCompany, P, PhoneOther, 0},
    {"Organizzazione", ColCompany, P, PhoneOther, 0},
    {"Telefono ufficio", ColPhone, P, PhoneWork, 0}, {"Telefono lavoro", ColPhone, P, PhoneWork, 0},
    {"Telefono abitazione", ColPhone, P, PhoneHome, 0}, {"Telefono casa", ColPhone, P, PhoneHome, 0},
    {"Fax ufficio", ColPhone, P, PhoneFax, 0}, {"Fax abitazione", ColPhone, P, PhoneFax, 0},
    {"Cellulare", ColPhone, P, PhoneMobile, 0}, {"Telefono cellulare", ColPhone, P, PhoneMobile, 0},
    {"Cercapersone", ColPhone, P, PhonePager, 0}, {"Telefono principale", ColPhone, P, PhoneMain, 0},
    {"Altro telefono", ColPhone, P, PhoneOther, 0}, {"Telefono", ColPhone, P, PhoneOther, 0},
    {"Indirizzo posta elettronica", ColEmail, P, PhoneEMail, 0}, {"Indirizzo e-mail", ColEmail, P, PhoneEMail, 0},
    {"Posta elettronica", ColEmail, P, PhoneEMail, 0},
    {"Via (uff.)", ColStreet, W, PhoneOther, 0}, {"Città (uff.)", ColCity, W, PhoneOther, 0},
    {"Provincia (uff.)", ColState, W, PhoneOther, 0}, {"CAP (uff.)", ColZip, W, PhoneOther, 0},
    {"Paese (uff.)", ColCountry, W, PhoneOther, 0},
    {"Via (ab.)", ColStreet, H, PhoneOther, 0}, {"Città (ab.)", ColCity, H, PhoneOther, 0},
    {"Provincia (ab.)", ColState, H, PhoneOther, 0}, {"CAP (ab.)", ColZip, H, PhoneOther, 0},
    {"Paese (ab.)", ColCountry, H, PhoneOther, 0},
    {"Altra via", ColStreet, O, PhoneOther, 0}, {"Altra città", ColCity, O, PhoneOther, 0},
    {"Altra provincia", ColState, O, PhoneOther, 0}, {"Altro CAP", ColZip, O, PhoneOther, 0},
    {"Altro paese", ColCountry, O, PhoneOther, 0},
    {"Indirizzo", ColStreet, P, PhoneOther, 0}, {"Via", ColStreet, P, PhoneOther, 0},
    {"Città", ColCity, P, PhoneOther, 0}, {"CAP", ColZip, P, PhoneOther, 0},
    {"Paese", ColCountry, P, PhoneOther, 0}, {"Nazione", ColCountry, P, PhoneOther, 0},
    {"Categorie", ColCategory, P, PhoneOther, 0},
    {"Compleanno", ColBirthday, P, PhoneOther, 0}, {"Data di nascita", ColBirthday, P, PhoneOther, 0},
    {"Pagina Web", ColWebPage, P, PhoneOther, 0}, {"Sito web", ColWebPage, P, PhoneOther, 0},
    {"Secondo nome", ColKnownUnused, P, PhoneOther, 0}, {"Suffisso", ColKnownUnused, P, PhoneOther, 0},
    {"Reparto", ColKnownUnused, P, PhoneOther, 0}, {"Titolo", ColKnownUnused, P, PhoneOther, 0},

    // ---- Dutch ----
    {"Achternaam", ColLastName, P, PhoneOther, 0}, {"Voornaam", ColFirstName, P, PhoneOther, 0},
    {"Functie", ColTitle, P, PhoneOther, 0},
    {"Bedrijf", ColCompany, P, PhoneOther, 0}, {"Organisatie", ColCompany, P, PhoneOther, 0},
    {"Telefoon op werk", ColPhone, P, PhoneWork, 0}, {"Telefoon werk", ColPhone, P, PhoneWork, 0},
    {"Zakelijke telefoon", ColPhone, P, PhoneWork, 0},
    {"Telefoon thuis", ColPhone, P, PhoneHome, 0}, {"Telefoon privé", ColPhone, P, PhoneHome, 0},
    {"Fax op werk", ColPhone, P, PhoneFax, 0}, {"Fax thuis", ColPhone, P, PhoneFax, 0},
    {"Mobiele telefoon", ColPhone, P, PhoneMobile, 0}, {"Mobiel", ColPhone, P, PhoneMobile, 0},
    {"Pieper", ColPhone, P, PhonePager, 0}, {"Semafoon", ColPhone, P, PhonePager, 0},
    {"Hoofdtelefoon", ColPhone, P, PhoneMain, 0}, {"Hoofdnummer bedrijf", ColPhone, P, PhoneMain, 0},
    {"Andere telefoon", ColPhone, P, PhoneOther, 0}, {"Telefoon", ColPhone, P, PhoneOther, 0},
    {"E-mailadres", ColEmail, P, PhoneEMail, 0},
    {"Werkadres straat", ColStreet, W, PhoneOther, 0}, {"Werkadres plaats", ColCity, W, PhoneOther, 0},
    {"Werkadres provincie", ColState, W, PhoneOther, 0}, {"Werkadres postcode", ColZip, W, PhoneOther, 0},
    {"Werkadres land", ColCountry, W, PhoneOther, 0},
    {"Huisadres straat", ColStreet, H, PhoneOther, 0}, {"Huisadres plaats", ColCity, H, PhoneOther, 0},
    {"Huisadres provincie", ColState, H, PhoneOther, 0}, {"Huisadres postcode", ColZip, H, PhoneOther, 0},
    {"Huisadres land", ColCountry, H, PhoneOther, 0},
    {"Ander adres straat", ColStreet, O, PhoneOther, 0}, {"Ander adres plaats", ColCity, O, PhoneOther, 0},
    {"Ander adres provincie", ColState, O, PhoneOther, 0}, {"Ander adres postcode", ColZip, O, PhoneOther, 0},
    {"Ander adres land", ColCountry, O, PhoneOther, 0},
    {"Adres", ColStreet, P, PhoneOther, 0}, {"Straat", ColStreet, P, PhoneOther, 0},
    {"Plaats", ColCity, P, PhoneOther, 0}, {"Woonplaats", ColCity, P, PhoneOther, 0},
    {"Provincie", ColState, P, PhoneOther, 0},
    {"Notities", ColNote, P, PhoneOther, 0}, {"Opmerkingen", ColNote, P, PhoneOther, 1},
    {"Categorieën", ColCategory, P, PhoneOther, 0},
    {"Verjaardag", ColBirthday, P, PhoneOther, 0}, {"Geboortedatum", ColBirthday, P, PhoneOther, 0},
    {"Webpagina", ColWebPage, P, PhoneOther, 0},
    {"Tussenvoegsel", ColKnownUnused, P, PhoneOther, 0}, {"Titel", ColKnownUnused, P, PhoneOther, 0},
    {"Achtervoegsel", ColKnownUnused, P, PhoneOther, 0}, {"Afdeling", ColKnownUnused, P, PhoneOther, 0},

    // ---- Portuguese ----
    {"Sobrenome", ColLastName, P, PhoneOther, 0}, {"Apelido", ColLastName, P, PhoneOther, 0},
    {"Primeiro nome", ColFirstName, P, PhoneOther, 0},
    {"Função", ColTitle, P, PhoneOther, 0}, {"Organização", ColCompany, P, PhoneOther, 0},
    {"Telefone comercial", ColPhone, P, PhoneWork, 0}, {"Telefone do trabalho", ColPhone, P, PhoneWork, 0},
    {"Telefone residencial", ColPhone, P, PhoneHome, 0}, {"Telefone de casa", ColPhone, P, PhoneHome, 0},
    {"Fax comercial", ColPhone, P, PhoneFax, 0}, {"Fax residencial", ColPhone, P, PhoneFax, 0},
    {"Telemóvel", ColPhone, P, PhoneMobile, 0}, {"Telefone celular", ColPhone, P, PhoneMobile, 0},
    {"Telefone principal", ColPhone, P, PhoneMain, 0},
    {"Outro telefone", ColPhone, P, PhoneOther, 0}, {"Telefone", ColPhone, P, PhoneOther, 0},
    {"Endereço de email", ColEmail, P, PhoneEMail, 0}, {"Endereço de e-mail", ColEmail, P, PhoneEMail, 0},
    {"Rua comercial", ColStreet, W, PhoneOther, 0}, {"Cidade comercial", ColCity, W, PhoneOther, 0},
    {"Estado comercial", ColState, W, PhoneOther, 0}, {"CEP comercial", ColZip, W, PhoneOther, 0},
    {"País/Região comercial", ColCountry, W, PhoneOther, 0},
    {"Rua residencial", ColStreet, H, PhoneOther, 0}, {"Cidade residencial", ColCity, H, PhoneOther, 0},
    {"Estado residencial", ColState, H, PhoneOther, 0}, {"CEP residencial", ColZip, H, PhoneOther, 0},
    {"País/Região residencial", ColCountry, H, PhoneOther, 0},
    {"Outra rua", ColStreet, O, PhoneOther, 0}, {"Outra cidade", ColCity, O, PhoneOther, 0},
    {"Outro estado", ColState, O, PhoneOther, 0}, {"Outro CEP", ColZip, O, PhoneOther, 0},
    {"Outro país/região", ColCountry, O, PhoneOther, 0},
    {"Endereço", ColStreet, P, PhoneOther, 0}, {"Rua", ColStreet, P, PhoneOther, 0},
    {"Cidade", ColCity, P, PhoneOther, 0}, {"CEP", ColZip, P, PhoneOther, 0},
    {"Observações", ColNote, P, PhoneOther, 0}, {"Categorias", ColCategory, P, PhoneOther, 0},
    {"Aniversário", ColBirthday, P, PhoneOther, 0}, {"Data de nascimento", ColBirthday, P, PhoneOther, 0},
    {"Página da Web", ColWebPage, P, PhoneOther, 0}, {"Site", ColWebPage, P, PhoneOther, 0},
    {"Sufixo", ColKnownUnused, P, PhoneOther, 0},

    // ---- Japanese ----
    {"姓", ColLastName, P, PhoneOther, 0}, {"名", ColFirstName, P, PhoneOther, 0},
    {"姓 (フリガナ)", ColLastReading, P, PhoneOther, 0}, {"姓 (ふりがな)", ColLastReading, P, PhoneOther, 0},
    {"名 (フリガナ)", ColFirstReading, P, PhoneOther, 0}, {"名 (ふりがな)", ColFirstReading, P, PhoneOther, 0},
    {"会社名 (フリガナ)", ColCompanyReading, P, PhoneOther, 0}, {"会社名 (ふりがな)", ColCompanyReading, P, PhoneOther, 0},
    {"会社名", ColCompany, P, PhoneOther, 0}, {"会社", ColCompany, P, PhoneOther, 0},
    {"役職", ColTitle, P, PhoneOther, 0},
    {"会社電話", ColPhone, P, PhoneWork, 0}, {"勤務先電話", ColPhone, P, PhoneWork, 0},
    {"自宅電話", ColPhone, P, PhoneHome, 0},
    {"会社 FAX", ColPhone, P, PhoneFax, 0}, {"自宅 FAX", ColPhone, P, PhoneFax, 0},
    {"ファックス", ColPhone, P, PhoneFax, 0},
    {"携帯電話", ColPhone, P, PhoneMobile, 0}, {"ポケットベル", ColPhone, P, PhonePager, 0},
    {"代表電話", ColPhone, P, PhoneMain, 0},
    {"その他の電話", ColPhone, P, PhoneOther, 0}, {"電話", ColPhone, P, PhoneOther, 0},
    {"電子メール アドレス", ColEmail, P, PhoneEMail, 0}, {"メールアドレス", ColEmail, P, PhoneEMail, 0},
    {"Eメール", ColEmail, P, PhoneEMail, 0},
    {"番地 (会社)", ColStreet, W, PhoneOther, 0}, {"市区町村 (会社)", ColCity, W, PhoneOther, 0},
    {"都道府県 (会社)", ColState, W, PhoneOther, 0}, {"郵便番号 (会社)", ColZip, W, PhoneOther, 0},
    {"国/地域 (会社)", ColCountry, W, PhoneOther, 0},
    {"番地 (自宅)", ColStreet, H, PhoneOther, 0}, {"市区町村 (自宅)", ColCity, H, PhoneOther, 0},
    {"都道府県 (自宅)", ColState, H, PhoneOther, 0}, {"郵便番号 (自宅)", ColZip, H, PhoneOther, 0},
    {"国/地域 (自宅)", ColCountry, H, PhoneOther, 0},
    {"番地 (その他)", ColStreet, O, PhoneOther, 0}, {"市区町村 (その他)", ColCity, O, PhoneOther, 0},
    {"都道府県 (その他)", ColState, O, PhoneOther, 0}, {"郵便番号 (その他)", ColZip, O, PhoneOther, 0},
    {"国/地域 (その他)", ColCountry, O, PhoneOther, 0},
    {"住所", ColStreet, P, PhoneOther, 0}, {"番地", ColStreet, P, PhoneOther, 0},
    {"市区町村", ColCity, P, PhoneOther, 0}, {"都道府県", ColState, P, PhoneOther, 0},
    {"郵便番号", ColZip, P, PhoneOther, 0}, {"国", ColCountry, P, PhoneOther, 0},
    {"国/地域", ColCountry, P, PhoneOther, 0},
    {"メモ", ColNote, P, PhoneOther, 0}, {"備考", ColNote, P, PhoneOther, 0},
    {"分類", ColCategory, P, PhoneOther, 0}, {"グループ", ColCategory, P, PhoneOther, 1},
    {"誕生日", ColBirthday, P, PhoneOther, 0},
    {"Web ページ", ColWebPage, P, PhoneOther, 0}, {"ホームページ", ColWebPage, P, PhoneOther, 0},
    {"敬称", ColKnownUnused, P, PhoneOther, 0}, {"ミドル ネーム", ColKnownUnused, P, PhoneOther, 0},
    {"部署", ColKnownUnused, P, PhoneOther, 0},
};
// clang-format on

// Values of a phone-type column, and the kinds they name.
struct CTypeRow {
    const char* pszName;
    PhoneKind nKind;
};
const CTypeRow kTypeValues[] = {
    {"Mobile", PhoneMobile},    {"Cell", PhoneMobile},       {"Handy", PhoneMobile},
    {"Mobil", PhoneMobile},     {"Portable", PhoneMobile},   {"Móvil", PhoneMobile},
    {"Cellulare", PhoneMobile}, {"Mobiel", PhoneMobile},     {"Celular", PhoneMobile},
    {"携帯", PhoneMobile},      {"Work", PhoneWork},         {"Business", PhoneWork},
    {"Arbeit", PhoneWork},      {"Geschäftlich", PhoneWork}, {"Travail", PhoneWork},
    {"Bureau", PhoneWork},      {"Trabajo", PhoneWork},      {"Lavoro", PhoneWork},
    {"Werk", PhoneWork},        {"Trabalho", PhoneWork},     {"Comercial", PhoneWork},
    {"勤務先", PhoneWork},      {"会社", PhoneWork},         {"Home", PhoneHome},
    {"Privat", PhoneHome},      {"Domicile", PhoneHome},     {"Casa", PhoneHome},
    {"Thuis", PhoneHome},       {"Residencial", PhoneHome},  {"自宅", PhoneHome},
    {"Home Fax", PhoneFax},     {"Work Fax", PhoneFax},      {"Fax", PhoneFax},
    {"Pager", PhonePager},      {"Main", PhoneMain},         {"Other", PhoneOther},
};

std::string Normalise(const std::string& strUtf8) {
    std::string strOut;
    strOut.reserve(strUtf8.size());
    size_t i = 0;
    while (i < strUtf8.size()) {
        unsigned int nCode = 0;
        int nBytes = DecodeUtf8(strUtf8.data() + i, strUtf8.size() - i, nCode);
        if (nBytes == 0) {
            ++i;
            continue;
        }
        const size_t nStart = i;
        i += static_cast<size_t>(nBytes);
        if (nCode < 0x80) {
            const char ch = static_cast<char>(nCode);
            if (ch >= 'A' && ch <= 'Z') {
                strOut.push_back(static_cast<char>(ch - 'A' + 'a'));
            } else if (ch >= 'a' && ch <= 'z') {
                strOut.push_back(ch);
            }
            continue;
        }
        if (nCode == 0x3000 || (nCode >= 0x2000 && nCode <= 0x206F) || nCode == 0xFEFF ||
            nCode == 0x00A0 || (nCode >= 0x3001 && nCode <= 0x3003) || nCode == 0x30FB) {
            continue;  // spaces and punctuation
        }
        if (const char* pszAscii = ClosestAscii(nCode)) {
            for (const char* p = pszAscii; *p != '\0'; ++p) {
                const char ch = *p;
                if (ch >= 'A' && ch <= 'Z') {
                    strOut.push_back(static_cast<char>(ch - 'A' + 'a'));
                } else if (ch >= 'a' && ch <= 'z') {
                    strOut.push_back(ch);
                }
            }
            continue;
        }
        if (nCode >= 0xFF10 && nCode <= 0xFF19) {
            continue;  // full-width digits
        }
        strOut.append(strUtf8, nStart, static_cast<size_t>(nBytes));
    }
    return strOut;
}

std::string ToUtf8(const CString& strName, bool bUtf8) {
    const char* pch = strName.GetString();
    const size_t nLength = static_cast<size_t>(strName.GetLength());
    std::string strUtf8;
    if (bUtf8) {
        strUtf8.assign(pch, nLength);
    } else if (GetAnsiCodePage() == 932) {
        if (ConvertToUtf8("CP932", pch, nLength, strUtf8) != TextConvertOK) {
            strUtf8.assign(pch, nLength);
        }
    } else {
        Windows1252ToUtf8(pch, nLength, strUtf8);
    }
    return strUtf8;
}

const std::unordered_map<std::string, CColumnMeaning>& NameTable() {
    static const std::unordered_map<std::string, CColumnMeaning> s_table = [] {
        std::unordered_map<std::string, CColumnMeaning> table;
        for (const CNameRow& row : kNames) {
            CColumnMeaning meaning;
            meaning.nTarget = row.nTarget;
            meaning.nGroup = row.nGroup;
            meaning.nPhoneKind = row.nKind;
            meaning.nRank = row.nRank;
            table.emplace(Normalise(row.pszName), meaning);  // the first row of a name wins
        }
        return table;
    }();
    return s_table;
}

// The field index of a single-valued target in the address table, or -1.
int AddressFieldOf(ColumnTarget nTarget) {
    switch (nTarget) {
        case ColLastName:
            return 0;
        case ColLastReading:
            return 1;
        case ColFirstName:
            return 2;
        case ColFirstReading:
            return 3;
        case ColTitle:
            return 4;
        case ColCompany:
            return 5;
        case ColCompanyReading:
            return 6;
        case ColStreet:
            return 12;
        case ColCity:
            return 13;
        case ColState:
            return 14;
        case ColZip:
            return 15;
        case ColCountry:
            return 16;
        case ColNote:
            return 21;
        case ColPrivate:
            return 22;
        case ColCategory:
            return 23;
        default:
            return -1;
    }
}

int MemoFieldOf(ColumnTarget nTarget) {
    switch (nTarget) {
        case ColMemo:
        case ColNote:
            return 0;
        case ColPrivate:
            return 1;
        case ColCategory:
            return 2;
        default:
            return -1;
    }
}

bool IsAddressTarget(ColumnTarget nTarget) {
    return nTarget == ColStreet || nTarget == ColCity || nTarget == ColState || nTarget == ColZip ||
           nTarget == ColCountry;
}

// The table's label for a phone kind without its colon, or the English one.
CString PhoneLabelText(CAddressTable* pTable, int nKind) {
    static const char* const s_rgszKinds[] = {"Work",   "Home", "Fax",   "Other",
                                              "E-Mail", "Main", "Pager", "Mobile"};
    CString strLabel = pTable != nullptr ? pTable->GetPhoneLabel(nKind) : CString();
    const int nColon = strLabel.Find(':');
    if (nColon >= 0) {
        strLabel = strLabel.Left(nColon);
    }
    return strLabel.IsEmpty() ? CString(s_rgszKinds[nKind]) : strLabel;
}

}  // namespace

std::string NormaliseColumnName(const CString& strName, bool bUtf8) {
    return Normalise(ToUtf8(strName, bUtf8));
}

CColumnMeaning LookUpColumnName(const CString& strName, bool bUtf8) {
    const std::string strKey = NormaliseColumnName(strName, bUtf8);
    if (strKey.empty()) {
        return {};
    }
    const auto& table = NameTable();
    const auto it = table.find(strKey);
    return it != table.end() ? it->second : CColumnMeaning();
}

int PhoneKindOfTypeValue(const CString& strValue, bool bUtf8) {
    static const std::unordered_map<std::string, int> s_types = [] {
        std::unordered_map<std::string, int> types;
        for (const CTypeRow& row : kTypeValues) {
            types.emplace(Normalise(row.pszName), row.nKind);
        }
        return types;
    }();
    const std::string strKey = NormaliseColumnName(strValue, bUtf8);
    const auto it = s_types.find(strKey);
    if (it != s_types.end()) {
        return it->second;
    }
    // "Mobile ::: Work" and the like: the first kind named wins.
    const int nSplit = strValue.Find(":::");
    if (nSplit > 0) {
        return PhoneKindOfTypeValue(strValue.Left(nSplit), bUtf8);
    }
    return -1;
}

std::vector<CColumnMatch> ArrangeByColumnNames(CGetImportFields& engine, const CStringArray& header,
                                               CAddressTable* pTable, bool bUtf8) {
    const int nColumns = header.GetSize();
    const bool bAddress = engine.m_appId == AppAddress;
    std::vector<CColumnMeaning> meanings(nColumns);
    std::vector<int> filled(nColumns, 0);  // records with a value in the column
    for (int c = 0; c < nColumns; ++c) {
        meanings[c] = LookUpColumnName(header.GetAt(c), bUtf8);
    }
    for (int r = 0; r < engine.m_records.GetSize(); ++r) {
        const auto* pRecord = static_cast<const CStringArray*>(engine.m_records.GetAt(r));
        for (int c = 0; pRecord != nullptr && c < nColumns && c < pRecord->GetSize(); ++c) {
            filled[c] += pRecord->GetAt(c).IsEmpty() ? 0 : 1;
        }
    }

    // Of the addresses a file holds, the one with the most data.
    int rgnGroupScore[4] = {-1, -1, -1, -1};
    for (int c = 0; c < nColumns; ++c) {
        if (IsAddressTarget(meanings[c].nTarget)) {
            int& nScore = rgnGroupScore[meanings[c].nGroup];
            nScore = std::max(nScore, 0) + filled[c];
        }
    }
    int nGroup = 0;
    for (int g = 1; g < 4; ++g) {
        if (rgnGroupScore[g] > rgnGroupScore[nGroup]) {
            nGroup = g;
        }
    }

    const int nFields = engine.GetFieldCount();
    std::vector<int> fieldColumn(nFields, -1);
    std::vector<int> fieldRank(nFields, 0);
    std::vector<int> columnField(nColumns, -1);
    auto Assign = [&](int nField, int nColumn, int nRank) {
        if (nField < 0 || nField >= nFields) {
            return;
        }
        if (fieldColumn[nField] >= 0 && fieldRank[nField] <= nRank) {
            return;  // an earlier column of the same or a better name keeps it
        }
        if (fieldColumn[nField] >= 0) {
            columnField[fieldColumn[nField]] = -1;
        }
        fieldColumn[nField] = nColumn;
        fieldRank[nField] = nRank;
        columnField[nColumn] = nField;
    };

    struct CPhoneColumn {
        int nColumn;
        int nKind;
        int nTypeColumn;
    };
    std::vector<CPhoneColumn> phones;
    std::vector<int> customs;         // explicit custom columns
    std::vector<int> labelledCustom;  // birthday, web page
    for (int c = 0; c < nColumns; ++c) {
        const CColumnMeaning& m = meanings[c];
        if (bAddress) {
            if (IsAddressTarget(m.nTarget) && m.nGroup != nGroup) {
                continue;
            }
            if (m.nTarget == ColPhone || m.nTarget == ColEmail) {
                const int nType = c > 0 && meanings[c - 1].nTarget == ColPhoneType ? c - 1 : -1;
                phones.push_back({c, m.nTarget == ColEmail ? PhoneEMail : m.nPhoneKind, nType});
            } else if (m.nTarget == ColCustom) {
                customs.push_back(c);
            } else if (m.nTarget == ColBirthday || m.nTarget == ColWebPage) {
                labelledCustom.push_back(c);
            } else {
                Assign(AddressFieldOf(m.nTarget), c, m.nRank);
            }
        } else {
            Assign(MemoFieldOf(m.nTarget), c, m.nRank);
        }
    }

    if (bAddress) {
        // The five phone slots: the columns with the most data, then the
        // slot whose default label is the column's kind, then the first free.
        std::vector<CPhoneColumn> chosen = phones;
        std::stable_sort(chosen.begin(), chosen.end(),
                         [&](const CPhoneColumn& a, const CPhoneColumn& b) {
                             return filled[a.nColumn] > filled[b.nColumn];
                         });
        if (chosen.size() > 5) {
            chosen.resize(5);
        }
        std::sort(chosen.begin(), chosen.end(), [](const CPhoneColumn& a, const CPhoneColumn& b) {
            return a.nColumn < b.nColumn;
        });
        std::vector<int> kinds;
        for (const CPhoneColumn& phone : chosen) {
            kinds.push_back(phone.nKind);
        }
        int rgnSlotColumn[5];
        PlacePhoneSlots(kinds, rgnSlotColumn);
        for (int s = 0; s < 5; ++s) {
            engine.m_rgnPhoneTypeColumn[s] = -1;
            if (rgnSlotColumn[s] < 0) {
                continue;
            }
            const CPhoneColumn& phone = chosen[rgnSlotColumn[s]];
            const int nField = 7 + s;
            Assign(nField, phone.nColumn, 0);
            if (ImportFlds* pField = engine.GetField(nField)) {
                pField->m_strLabel = PhoneLabelText(pTable, phone.nKind);
            }
            engine.m_rgnPhoneTypeColumn[s] = phone.nTypeColumn;
        }
        engine.m_bPhoneLabelsFromFields = 1;

        // Custom fields: the explicit ones in order, then birthday and web
        // page in the slots left, each named after its column where the
        // slot still carries the table's default label.
        int nSlot = 0;
        for (int c : customs) {
            if (nSlot < 4) {
                Assign(17 + nSlot++, c, 0);
            }
        }
        for (int c : labelledCustom) {
            if (nSlot >= 4) {
                break;
            }
            const int nField = 17 + nSlot++;
            Assign(nField, c, 0);
            ImportFlds* pField = engine.GetField(nField);
            CString strDefault;
            strDefault.Format("Custom %d", nSlot);
            if (pField != nullptr &&
                (pField->m_strLabel.IsEmpty() || pField->m_strLabel == strDefault)) {
                CString strLabel = header.GetAt(c);
                ConvertToANSI(bUtf8 ? CharSetUTF8 : CharSetANSI, strLabel);
                pField->m_strLabel = strLabel;
            }
        }
    }

    // What each record decides for itself: its phones and its address.
    CNameArrangement& plan = engine.m_names;
    plan = CNameArrangement();
    if (bAddress) {
        plan.bActive = true;
        for (const CPhoneColumn& phone : phones) {
            plan.phones.push_back({phone.nColumn, phone.nKind, phone.nTypeColumn});
        }
        std::vector<int> groups;
        for (int g = 0; g < 4; ++g) {
            if (rgnGroupScore[g] >= 0) {
                groups.push_back(g);
            }
        }
        std::stable_sort(groups.begin(), groups.end(), [&](int a, int b) {
            return (a == nGroup) != (b == nGroup) ? a == nGroup
                                                  : rgnGroupScore[a] > rgnGroupScore[b];
        });
        for (int g : groups) {
            std::array<int, 5> address = {-1, -1, -1, -1, -1};
            std::array<int, 5> ranks = {};
            for (int c = 0; c < nColumns; ++c) {
                const CColumnMeaning& m = meanings[c];
                if (!IsAddressTarget(m.nTarget) || m.nGroup != g) {
                    continue;
                }
                const int k = AddressFieldOf(m.nTarget) - kFirstAddressField;
                if (address[k] < 0 || m.nRank < ranks[k]) {
                    address[k] = c;
                    ranks[k] = m.nRank;
                }
            }
            plan.addresses.push_back(address);
        }
        for (int c = 0; c < nColumns; ++c) {
            if (meanings[c].nTarget == ColBirthday) {
                plan.dateColumns.push_back(c);
            }
        }
        for (int i = 0; i < kPlannedFields; ++i) {
            plan.rgnFieldColumn[i] = fieldColumn[kFirstPhoneField + i];
        }
    }

    // Matched fields take their columns; the others are cleared and wait
    // below the file's columns.
    int nSpare = nColumns;
    for (int f = 0; f < nFields; ++f) {
        ImportFlds* pField = engine.GetField(f);
        if (pField == nullptr) {
            continue;
        }
        if (fieldColumn[f] >= 0) {
            pField->m_nSortPosition = fieldColumn[f];
            pField->m_nSkip = 0;
        } else {
            pField->m_nSortPosition = nSpare++;
            pField->m_nSkip = 1;
        }
    }

    std::vector<CColumnMatch> matches;
    for (int c = 0; c < nColumns; ++c) {
        matches.push_back({c, header.GetAt(c), columnField[c]});
    }
    return matches;
}
