// Command, control and resource identifiers.
#pragma once

namespace ordinaut {

// Resources.
inline constexpr int IDR_MAINFRAME = 128;  // menu, accelerators, toolbar, icon, document string
// Dialog template identifiers; each dialog's template names its own, as CZoomDlg's template starts
// with IDD_ZOOM.
inline constexpr int IDD_ABOUTBOX = 100;
inline constexpr int IDD_AXIS_POINT = 130;
inline constexpr int IDD_COLOR_SELECT = 131;
inline constexpr int IDD_ZOOM = 132;

// The program's own commands.
inline constexpr int ID_CONVERT = 32773;
// The view binds each of these commands to a handler in its constructor, and enables ID_CONVERT
// only while the displayed picture width is not 0.
inline constexpr int ID_CONVERT_RUN = 32776;
inline constexpr int ID_AXIS_POINT_OK = 32777;
inline constexpr int ID_AXIS_SETUP = 32778;
inline constexpr int ID_ZOOM = 32781;
inline constexpr int ID_CANCEL_MODE = 32786;

// Standard commands, with their standard values.
inline constexpr int ID_FILE_NEW = 57600;
inline constexpr int ID_FILE_OPEN = 57601;
inline constexpr int ID_FILE_SAVE = 57603;
inline constexpr int ID_FILE_PRINT = 57607;
inline constexpr int ID_FILE_PRINT_DIRECT = 57608;
inline constexpr int ID_EDIT_CUT = 57635;
inline constexpr int ID_EDIT_COPY = 57634;
inline constexpr int ID_EDIT_PASTE = 57637;
inline constexpr int ID_EDIT_UNDO = 57643;
inline constexpr int ID_APP_ABOUT = 57664;
inline constexpr int ID_APP_EXIT = 57665;
inline constexpr int ID_NEXT_PANE = 57680;
inline constexpr int ID_PREV_PANE = 57681;
inline constexpr int ID_VIEW_TOOLBAR = 59392;
inline constexpr int ID_VIEW_STATUS_BAR = 59393;
inline constexpr int ID_SEPARATOR = 0;
// Each indicator has a string-table entry holding its pane text, such as "CAP" for
// ID_INDICATOR_CAPS.
inline constexpr int ID_INDICATOR_KANA = 59142;
inline constexpr int ID_INDICATOR_CAPS = 59137;
inline constexpr int ID_INDICATOR_NUM = 59138;
inline constexpr int ID_INDICATOR_SCRL = 59139;

// Standard strings.
inline constexpr int AFX_IDS_APP_TITLE = 57344;
inline constexpr int AFX_IDS_IDLEMESSAGE = 57345;

// Dialog buttons and results.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

// Controls.
inline constexpr int IDC_PROMPT = 1000;
// IDC_POSITION, IDC_INTERVAL and IDC_ABOUT_TEXT all equal 1001; a control is found by its ID
// within one dialog, so no two of them may sit in the same dialog.
inline constexpr int IDC_POSITION = 1001;
inline constexpr int IDC_INTERVAL = 1001;
inline constexpr int IDC_ABOUT_TEXT = 1001;
inline constexpr int IDC_COLOR_LIST = 1002;
inline constexpr int IDC_TOLERANCE = 1003;
inline constexpr int IDC_VALUE = 1005;
inline constexpr int IDC_DELETE = 1006;
inline constexpr int IDC_DELIM_TAB = 1009;
inline constexpr int IDC_DELIM_COMMA = 1010;
inline constexpr int IDC_ZOOM_PERCENT = 1012;
inline constexpr int IDC_LOG_SCALE = 1014;

// The overlay timer.
inline constexpr int kOverlayTimerId = 12944;
// Each tick inverts the axis lines, so at 500 ms they show and vanish in turn, one full blink per
// second. The view takes an m_nTimerID of 0 to mean no timer is running, so the ID must stay
// non-zero.
inline constexpr int kOverlayTimerIntervalMs = 500;

}  // namespace ordinaut
