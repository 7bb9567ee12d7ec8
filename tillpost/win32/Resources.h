#pragma once

// The resources of tillpost.exe and the controls of its two dialogs.

#define IDI_TILLPOST 101
#define IDD_SETTINGS 102
#define IDD_TEST 104

// The settings dialog; 1 is Save, 2 is Exit.
#define IDC_DOS 1000
#define IDC_WINDOWS 1001
#define IDC_SHOW 1002
#define IDC_SHOW_NUMBER 1003
#define IDC_CAPTION 1004
#define IDC_TEST 1006
#define IDC_SPEED 1008
#define IDC_SYNTAX 1016
#define IDC_CHECK_FILE 1015
#define IDC_BROWSE 1012

// The test dialog; 1 is Test, 2 is Cancel. Its browse button is 1012 too.
#define IDC_ADDRESS 1007
#define IDC_BAUD_RATE 1008
#define IDC_RECEIPT 1009
#define IDC_SEND_FILE 1010
#define IDC_FILE 1011
#define IDC_SERIAL 1013
#define IDC_DETECT 1014
