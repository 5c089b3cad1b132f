/*
 * Turns the multi-line box record into a Message for the messenger and supplies that box's button
 * captions, copy text and geometry. The record is first refilled from the catalogue when it
 * carries a code, then trimmed to three buttons, with the check box kept only when its caption is
 * not blank. ShowMessage2 writes the check box's final state back into the caller's record. The
 * size and button functions compute pixel positions from the constants in Message2Geometry.
 */
#include "controls/MessageBox2.h"

#include <algorithm>

namespace rendo {
namespace {

// One numbered message: its kind, buttons, caption and up to ten lines.
struct CatalogueEntry {
    std::int32_t code;
    MsgType type;
    unsigned buttons;
    const char* caption;
    std::vector<const char*> lines;
};

const std::vector<CatalogueEntry>& Catalogue() {
    static const std::vector<CatalogueEntry> entries = {
        {4113,
         MsgType::Information,
         Btn::Ok,
         "情報",
         {"このデータは、「データの更新」処理を行うことが禁止されています。",
          "データを選択したい場合は、「データ選択」画面の[情報]"
          "ボタンを押し「データの詳細情報」画面を",
          "開き、[データの更新: 禁止する]項目のチェックを外して下さい。"}},
    };
    return entries;
}

// An empty string counts as blank; any other character, a line break included, makes the text not
// blank.
bool IsBlank(const std::string& text) {
    // Half-width and full-width spaces both count as blanks.
    std::string_view rest = text;
    while (!rest.empty()) {
        if (rest.front() == ' ' || rest.front() == '\t') {
            rest.remove_prefix(1);
        } else if (rest.substr(0, 3) == "\u3000") {
            rest.remove_prefix(3);
        } else {
            return false;
        }
    }
    return true;
}

MsgType TypeOfKind(int kind) {
    // Kinds outside 0..3 are shown as information.
    return kind >= 0 && kind <= 3 ? static_cast<MsgType>(kind) : MsgType::Information;
}

}  // namespace

void InitMessage2Info(int kind, TMessage2InfoRec& rec) {
    // The whole record is reset, code and lines included.
    rec = TMessage2InfoRec{};
    rec.kind = kind;
    rec.buttons =
        kind == static_cast<int>(MsgType::Confirmation) ? (Btn::Ok | Btn::Cancel) : Btn::Ok;
    rec.caption = MsgCaption(TypeOfKind(kind));
}

void ApplyMessage2Catalogue(TMessage2InfoRec& rec) {
    // Code 0 leaves the record exactly as the caller filled it.
    if (rec.code == 0) return;
    const std::int32_t code = rec.code;
    // The reset drops everything the caller set, so an unknown code leaves an empty information
    // box with OK. The code is put back afterwards, so applying the catalogue again gives the same
    // record.
    InitMessage2Info(static_cast<int>(MsgType::Information), rec);
    rec.code = code;
    // There is no break: with duplicate codes the last matching entry wins.
    for (const auto& entry : Catalogue()) {
        if (entry.code != code) continue;
        rec.kind = static_cast<int>(entry.type);
        rec.buttons = static_cast<std::uint16_t>(entry.buttons);
        rec.caption = entry.caption;
        // Lines past the entry's text stay empty from the reset; an entry with more than ten lines
        // is cut at ten.
        for (size_t i = 0; i < entry.lines.size() && i < rec.lines.size(); ++i)
            rec.lines[i].text = entry.lines[i];
    }
}

std::vector<unsigned> FirstButtons(unsigned buttons, int count) {
    std::vector<unsigned> out;
    // Bits 0..15 are scanned from low to high; count 0 or less gives an empty list.
    // Ok|Cancel|Abort|Retry with count 3 gives Ok, Cancel, Abort.
    for (unsigned bit = 0; bit < 16 && static_cast<int>(out.size()) < count; ++bit)
        if (buttons & (1u << bit)) out.push_back(1u << bit);
    return out;
}

Message Message2ToMessage(const TMessage2InfoRec& source) {
    TMessage2InfoRec rec = source;
    ApplyMessage2Catalogue(rec);
    Message m;
    m.form = MessageForm::MultiLine;
    m.type = TypeOfKind(rec.kind);
    m.buttons = 0;
    // Yes|No|Ok|Cancel becomes Yes|No|Ok; a record with no buttons gives a box with none.
    for (unsigned b : FirstButtons(rec.buttons, 3)) m.buttons |= b;
    m.caption = rec.caption;
    m.lines.assign(rec.lines.begin(), rec.lines.end());
    if (rec.agreeMode != 0 && !IsBlank(rec.agreeCaption)) {
        // Mode 1 is required; any other non-zero mode is optional.
        m.agreement = rec.agreeMode == 1 ? Agreement::Required : Agreement::Optional;
        m.agreeCaption = rec.agreeCaption;
        m.agreeChecked = rec.agreeChecked;
    }
    m.centreOnScreen = true;
    return m;
}

MsgResult ShowMessage2(TMessage2InfoRec& rec) {
    ApplyMessage2Catalogue(rec);
    const Message m = Message2ToMessage(rec);
    const MessageReply reply = ShowMessage(m);
    // Without a check box the caller's agreeChecked stays as it was.
    if (m.agreement != Agreement::None) rec.agreeChecked = reply.agreeChecked;
    return static_cast<MsgResult>(reply.result);
}

const char* Button2Caption(unsigned button) {
    switch (button) {
        case Btn::Ok:
            return "OK(&O)";
        case Btn::Cancel:
            return "ｷｬﾝｾﾙ(&C)";
        case Btn::Abort:
            return "中断(&A)";
        case Btn::NoToAll:
            return "すべていいえ";
        case Btn::YesToAll:
            return "すべてはい";
    }
    // Buttons not captioned here take the standard box's captions.
    return ButtonCaption(button);
}

std::string Message2CopyText(const Message& message) {
    const std::string rule(27, '-');
    std::string out = rule + "\r\n" + MessageCaption(message) + "\r\n" + rule + "\r\n";
    for (int i = 0; i < kMessage2Lines; ++i) {
        // Always ten lines are written; lines the message lacks stay empty.
        if (i < static_cast<int>(message.lines.size())) out += message.lines[i].text;
        out += "\r\n";
    }
    return out;
}

Message2Size Message2BoxSize(const std::vector<int>& lineWidths, bool agreement) {
    using namespace Message2Geometry;
    int widest = 0;
    int inUse = 1;
    for (size_t i = 0; i < lineWidths.size(); ++i) {
        // A width of 0 or less counts as an empty line.
        if (lineWidths[i] <= 0) continue;
        widest = std::max(widest, kLineLeft + lineWidths[i]);
        // Lines keep their places, so a gap still takes its room.
        inUse = std::max(inUse, static_cast<int>(i) + 1);
    }
    // For inUse 2: 24 + 24 * 3 = 96. The box is then max(500, 164) + 30 = 530 wide and 96 + 48 =
    // 144 high without a check box.
    const int linesHeight = kLineTop + kLineStep * (inUse + 1);
    const int agreeHeight = agreement ? kAgreeHeight : 0;
    return {std::max(kMinWidth, widest) + kRightMargin, linesHeight + agreeHeight + kButtonBand,
            linesHeight};
}

std::vector<int> Message2ButtonLefts(int count, int width) {
    using namespace Message2Geometry;
    // A count other than 1, 2 or 3 gives no positions.
    const int centre = width / 2;
    switch (count) {
        case 1:
            return {centre - kButtonWidth / 2};
        case 2:
            // The two buttons sit 2 * 10 apart, symmetric about the centre: width 530 gives centre
            // 265 and lefts 167 and 275.
            return {centre - kButtonGap - kButtonWidth, centre + kButtonGap};
        case 3: {
            // The middle button is centred and the others sit one gap away: width 530 gives 123,
            // 221 and 319.
            const int middle = centre - kButtonWidth / 2;
            return {middle - kButtonGap - kButtonWidth, middle, middle + kButtonWidth + kButtonGap};
        }
    }
    return {};
}

}  // namespace rendo
