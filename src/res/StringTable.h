// The program's fixed texts, kept as given (UTF-8; half-width katakana stay half-width).
#pragma once

#include <string>

namespace ordinaut {

// The string-table entry `id`, or an empty string when there is none. Command strings have
// the form "prompt\ntooltip".
std::string LoadString(int id);

// The status-bar prompt and the tooltip of a command's string.
std::string CommandPrompt(int id);
std::string CommandTooltip(int id);

namespace text {
inline constexpr const char* kAppTitle = "Ordinaut";
inline constexpr const char* kUntitled = "無題";
inline constexpr const char* kIdle = "ﾚﾃﾞｨ";
inline constexpr const char* kLoadFailed = "ﾌｧｲﾙの読み込みに失敗しました。\n";
inline constexpr const char* kOpenFilter =
    "画像ﾌｧｲﾙ(*.bmp; *.jpeg; *.jpg; *.png; *.tif; *.wmf) "
    "|*.bmp;*.jpg;*.jpeg;*.png;*.tif;*.wmf|ﾋﾞｯﾄﾏｯﾌﾟ形式 (*.bmp)|*.bmp|JPEG形式 "
    "(*.jpg;*.jpeg)|*.jpg;*.jpeg|PNG形式 (*.png)|*.png|TIFF形式 (*.tif)|*.tif|WMF形式 "
    "(*.wmf)|*.wmf||";
inline constexpr const char* kOpenDefaultExt = "*.jpg";
inline constexpr const char* kSaveFilter = "ﾃｷｽﾄ (*.txt)|*.txt|All Files (*.*)|*.*||";
inline constexpr const char* kSaveDefaultExt = "*.txt";
inline constexpr const char* kCalibrationUnusable =
    "座標軸の設定がヘンです。座標軸の設定からやり直してください。";
inline constexpr const char* kLogValueNotPositiveConvert =
    "対数目盛で0以下の値が指定されています。。座標軸の設定からやり直してください。";
inline constexpr const char* kLogValueNotPositive = "対数目盛で0以下の値が指定されています。";
inline constexpr const char* kConversionDone = "変換が完了しました。";
inline constexpr const char* kJpegCannotOpen = "エラー: %s が開きません。\n";
inline constexpr const char* kJpegNoBuffer = "エラー: 画像バッファの確保に失敗しました。(%s)\n";
inline constexpr const char* kPromptXLeft = "X軸左端を選択してください";
inline constexpr const char* kPromptXRight = "X軸右端を選択してください";
inline constexpr const char* kPromptYBottom = "Y軸下端を選択してください";
inline constexpr const char* kPromptYTop = "Y軸上端を選択してください";
inline constexpr const char* kStatusReadout = "Position(%d, %d)  RGB(%d,%d,%d)";
inline constexpr const char* kDocumentFailedToOpen = "ﾄﾞｷｭﾒﾝﾄを開くことができません。\n";
// Failures of the output file of a conversion, each followed by the path.
inline constexpr const char* kOutputCannotCreate = "出力ﾌｧｲﾙを作成できません。\n";
inline constexpr const char* kOutputIsPicture = "開いている画像ﾌｧｲﾙには書き込めません。\n";
inline constexpr const char* kOutputWriteFailed = "出力ﾌｧｲﾙへの書き込みに失敗しました。\n";
// Refusals of the dialogs' data exchange.
inline constexpr const char* kParseInt = "整数を入力してください。";
inline constexpr const char* kParseReal = "数値を入力してください。";
inline constexpr const char* kIntRange = "%d から %d までの整数を入力してください。";
}  // namespace text

}  // namespace ordinaut
