// Identifiers shared by the resource script, the form and the test probe.
#pragma once

#define IDI_LEDGERLY 1
#define IDR_MAIN_MENU 100
#define IDR_ACCELERATORS 101

// Controls of frmMain.
#define IDC_DRIVE_MAIN 201
#define IDC_DIR_MAIN 202
#define IDC_TXT_MAIN 203
#define IDC_LBL_INFO 204
#define IDT_TMR_MAIN 1

// Menu items (the accelerators send the same commands).
#define IDM_EXIT 301
#define IDM_SELECT_ALL 302
#define IDM_COPY 303
#define IDM_EXTENSION 304
#define IDM_FILE_SIZE 305
#define IDM_SUB_DIRS 306
#define IDM_SORT 307
#define IDM_ABOUT 308
#define IDM_NEXT_BATCH 309
#define IDM_COPY_WHOLE_LISTING 310
#define IDM_STOP_LISTING 311
#define IDM_SAVE_LISTING_AS 312
// Posted by a listing's thread when it ends.
#define WM_APP_LISTING_ENDED (WM_APP + 1)
