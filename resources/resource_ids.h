// The numbers of the module's strings, dialogs and controls, for sorane.rc
// and the code alike: plain #define lines, which the resource compiler reads
// as well. OK and Cancel are IDOK and IDCANCEL of the dialog manager.
#pragma once

// Strings
#define IDS_PROTECT_KEY 1000   // "PWProtected"
#define IDS_PROFILE_FILE 1001  // "sorane.ini"
#define IDS_PASSWORD_SECTION 1002
#define IDS_PASSWORD_KEY 1003
#define IDS_PASSWORD_MISMATCH 1004
#define IDS_CHANGE_PASSWORD_CAPTION 1005
#define IDS_WRONG_OLD_PASSWORD 1006
#define IDS_SETTINGS_SECTION 1007  // "ScreenSaver.Bomb", also the help message's name
#define IDS_HELP_MEMORY 1008
#define IDS_HELP_FILE 1009  // "control.hlp"
// A write of the profile that failed: what was not stored, then why.
#define IDS_SETTINGS_NOT_SAVED 1100
#define IDS_SETTINGS_NOT_ALL_SAVED 1101
#define IDS_PASSWORD_NOT_SAVED 1102
#define IDS_DISK_FULL 1103
#define IDS_WRITE_DENIED 1104
#define IDS_NO_FOLDER 1105
#define IDS_FILE_BUSY 1106
#define IDS_NAME_IS_FOLDER 1107
#define IDS_FILE_IS_LINK 1108
#define IDS_TEXT_REFUSED 1109
#define IDS_WRITE_ERROR 1110
// A profile that is there but cannot be read: the heading, then why.
#define IDS_SETTINGS_NOT_READ 1111
#define IDS_READ_DENIED 1112
#define IDS_LINK_NOT_OWN 1113
#define IDS_READ_ERROR 1114

// The saver window class's icon, which the module does not carry
#define IDI_SAVER 100

// Dialogs
#define IDD_CHANGE_PASSWORD 2000
#define IDD_PASSWORD_PROMPT 2001
#define IDD_WRONG_PASSWORD 2002
#define IDD_CONFIGURE 2003
#define IDD_BALLOON_SETTINGS 2005

// The change-password dialog
#define IDC_OLD_PASSWORD_LABEL 100
#define IDC_NEW_PASSWORD_LABEL 101
#define IDC_CONFIRM_PASSWORD_LABEL 102
#define IDC_OLD_PASSWORD 104
#define IDC_NEW_PASSWORD 105
#define IDC_CONFIRM_PASSWORD 106
#define IDC_PASSWORD_HELP 109

// The password prompt and the wrong-password notice
#define IDC_PROMPT_LABEL 103
#define IDC_PROMPT_PASSWORD 107
#define IDC_PROMPT_ICON 108

// The settings dialog
#define IDC_PROTECT 108
#define IDC_SET_PASSWORD 109
#define IDC_HELP_COMMAND 110  // no control has it: a command sent by hand
#define IDC_SCENE_LIST 1016
#define IDC_SOUND 1032
#define IDC_PICTURE_DIR 1038
#define IDC_BALLOON_SETTINGS 1044

// The balloon settings dialog: the radio button of speed s is number 10 * s
#define IDC_SLOW 10
#define IDC_NORMAL 20
#define IDC_FAST 30
#define IDC_BURST_SOUND 106
