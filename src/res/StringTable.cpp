/*
 * Maps resource identifiers to fixed UTF-8 texts and splits command strings into their status-bar
 * prompt and tooltip. Table builds one function-local static map on its first call, and every
 * later lookup shares that map. LoadString looks an id up and gives an empty string for an unknown
 * one. CommandPrompt and CommandTooltip both go through LoadString and cut the entry at its first
 * newline.
 */
#include "res/StringTable.h"

#include <unordered_map>

#include "res/Resource.h"

namespace ordinaut {

namespace {

const std::unordered_map<int, std::string>& Table() {
    static const std::unordered_map<int, std::string> table = {
        {IDR_MAINFRAME, "Ordinaut\n\n\nビットマップ(*.bmp)\n.bmp"},
        {AFX_IDS_APP_TITLE, "Ordinaut"},
        {AFX_IDS_IDLEMESSAGE, "ﾚﾃﾞｨ"},
        {ID_FILE_OPEN, "既存のﾌｧｲﾙを開く\n開く"},
        {ID_AXIS_SETUP, "座標軸を設定します\n座標軸の設定"},
        {ID_CONVERT, "ｸﾞﾗﾌをﾃﾞｰﾀに変換\nﾃﾞｰﾀに変換"},
        {ID_APP_EXIT, "ｱﾌﾟﾘｹｰｼｮﾝを終了します\n終了"},
        {ID_VIEW_TOOLBAR, "ﾂｰﾙ ﾊﾞｰの表示/非表示\nﾂｰﾙ ﾊﾞｰの表示/非表示"},
        {ID_VIEW_STATUS_BAR, "ｽﾃｰﾀｽ ﾊﾞｰの表示/非表示\nｽﾃｰﾀｽ ﾊﾞｰの表示/非表示"},
        {ID_ZOOM, "表示倍率を設定します\n倍率"},
        {ID_APP_ABOUT, "ﾌﾟﾛｸﾞﾗﾑの情報、ﾊﾞｰｼﾞｮﾝそして著作権を表示\nﾊﾞｰｼﾞｮﾝ情報"},
        {ID_INDICATOR_KANA, "ｶﾅ"},
        {ID_INDICATOR_CAPS, "CAP"},
        {ID_INDICATOR_NUM, "NUM"},
        {ID_INDICATOR_SCRL, "SCRL"},
        {61184, "ｳｨﾝﾄﾞｳのｻｲｽﾞを変更"},
        {61185, "ｳｨﾝﾄﾞｳの位置を変更"},
        {61186, "ｳｨﾝﾄﾞｳをｱｲｺﾝ化する"},
        {61187, "ｳｨﾝﾄﾞｳを最大表示にする"},
        {61190, "作業中のｳｨﾝﾄﾞｳを閉じ、変更したﾌｧｲﾙの保存を指示"},
        {61202, "ｳｨﾝﾄﾞｳを通常のｻｲｽﾞに戻す"},
        // Standard prompts of stock commands that no menu or button of this program shows.
        {ID_FILE_NEW, "新規にﾌｧｲﾙを作成\n新規ﾌｧｲﾙ"},
        {ID_FILE_SAVE, "作業中のﾌｧｲﾙを保存\n保存"},
        {ID_FILE_PRINT, "作業中のﾌｧｲﾙを印刷\n印刷"},
        {ID_EDIT_UNDO, "直前に行った動作を元に戻す\n元に戻す"},
        {ID_EDIT_CUT, "選択範囲を切り取ってｸﾘｯﾌﾟﾎﾞｰﾄﾞに移動する\n切り取り"},
        {ID_EDIT_COPY, "選択範囲をｺﾋﾟｰしてｸﾘｯﾌﾟﾎﾞｰﾄﾞに保存する\nｺﾋﾟｰ"},
        {ID_EDIT_PASTE, "ｸﾘｯﾌﾟﾎﾞｰﾄﾞの内容を貼り付ける\n貼り付け"},
        {ID_NEXT_PANE, "次のｳｨﾝﾄﾞｳ ｳｨﾝﾄﾞｳに切り替える\n次のﾍﾟｲﾝ"},
        {ID_PREV_PANE, "前のｳｨﾝﾄﾞｳ ｳｨﾝﾄﾞｳに切り替える\n前のﾍﾟｲﾝ"},
    };
    return table;
}

}  // namespace

std::string LoadString(int id) {
    const auto& table = Table();
    const auto it = table.find(id);
    return it == table.end() ? std::string() : it->second;
}

std::string CommandPrompt(int id) {
    const std::string entry = LoadString(id);
    // With no newline, find returns npos and substr(0, npos) keeps the whole entry, so
    // ID_INDICATOR_CAPS gives "CAP"; an unknown id gives an empty string.
    return entry.substr(0, entry.find('\n'));
}

std::string CommandTooltip(int id) {
    const std::string entry = LoadString(id);
    const auto newline = entry.find('\n');
    // Unlike the prompt, an entry without a newline has no tooltip: "CAP" gives an empty string.
    // Only the first newline splits the entry, and any later one stays in the tooltip.
    return newline == std::string::npos ? std::string() : entry.substr(newline + 1);
}

}  // namespace ordinaut
