/*
 * Builds the advice shown when the logon cannot reach the database server: three numbered checks.
 * On Windows it is an information box. On other systems it is an error box whose firewall line
 * names the server's port.
 */
#include "platform/ServerAdvice.h"

#include <algorithm>

namespace rendo::platform {

// Takes the digits after the last slash. "db/3051" gives "3051", while "db", "db/" and "db/30a"
// all give "3050".
std::string FirebirdPort(const std::string& host) {
    const std::size_t slash = host.rfind('/');
    if (slash != std::string::npos && slash + 1 < host.size()) {
        const std::string port = host.substr(slash + 1);
        if (std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return port;
    }
    return "3050";
}

TServerAdvice ServerUnreachableAdvice(const std::string& host) {
    TServerAdvice advice;
#ifdef _WIN32
    (void)host;
    advice.lines = {
        "１）サーバー上でFireBirdサービスが起動しているか確認して下さい。",
        "２）ログイン画面の[サーバー設定]"
        "ボタンを押して正しい情報が設定されているか確認して下さい。",
        "３）Windowsファイヤーウォール(市販のセキュリティソフト含む)が有効の場合は、このアプリケー"
        "ションがサーバーと通信できる状態か確認して下さい。"};
#else
    const std::string port = FirebirdPort(host);
    advice.lines = {
        "１）サーバー上でFirebirdサーバーのサービスが起動しているか確認して下さい。"
        "（例: systemctl status firebird3.0）",
        "２）ログイン画面の[サーバー設定]"
        "ボタンを押して正しい情報が設定されているか確認して下さい。",
        "３）サーバーまたはこのコンピュータのファイアウォールが有効の場合は、Firebirdサーバーの"
        "ポート(" +
            port + "/tcp)への通信が許可されているか確認して下さい。"};
    advice.error = true;
#endif
    return advice;
}

}  // namespace rendo::platform
