#include "export/UtiwakesyoDataMake.h"

#include <stdexcept>

#include "engine/CodeSystem.h"
#include "engine/Money.h"
#include "engine/PeriodBalances.h"
#include "engine/TrialBalanceLoad.h"
#include "export/DataExportError.h"
#include "text/Sjis.h"
#include "text/TextRoutines.h"

namespace rendo {

namespace {

constexpr std::int32_t kStatementKind = 2;

std::string CodeDetail(const std::string& code) {
    return "科目ｺｰﾄﾞ:" + SjisToUtf8(code);
}

}  // namespace

std::string ZandakaText(Money closing, std::int32_t taishaku) {
    if (taishaku == kCreditContra || taishaku == kDebitContra) closing = -closing;
    const Money yen = RoundMoney(1, closing) / kYen;
    return yen == 0 ? std::string() : std::to_string(yen);
}

void TUtiwakesyoDataMake::Compute() {
    const std::size_t n = static_cast<std::size_t>(BalanceCount());
    balances.assign(n, TBALANCE{});
    sorts.assign(n, TQSORT{});
    if (!LoadTrialBalance(balances, sorts, branchCode, departmentCode, taxMode, unit, layout,
                          kStatementKind, apportioning, businessFlags, 0))
        throw std::runtime_error("trial balance not loaded");
    // A short year chosen to its end runs to the year-end settlement.
    int endNumber = endSlot + 1;
    if (lastSlot != 15 && endSlot == lastSlot) {
        endSlot = 15;
        endNumber = 16;
    }
    ComputePeriod(balances, periodMode, 0, startSlot + 1, endNumber, businessFlags,
                  CompanyPeriodContext());
}

bool TUtiwakesyoDataMake::WriteDataSection(TXmlSaveDoc& doc) const {
    const TXmlNode data = doc.AddElement(TXmlNode(), "DATA");
    int accounts = 0;
    for (const TQSORT& entry : sorts) {
        if (entry.index < 0 || static_cast<std::size_t>(entry.index) >= balances.size()) continue;
        const TBALANCE& account = balances[entry.index];
        if (!account.IsAccount()) continue;
        const std::string name = TrimWide(account.KNAME);
        if (name.empty())
            throw EDataExportError("空の科目名が設定されています。", CodeDetail(account.USERCODE),
                                   2);
        const TXmlNode node =
            doc.AddElement(data, "KANJYOKAMOKU", "Count", std::to_string(++accounts));
        doc.AddTextElement(node, "KANJYOKAMOKU_CODE", account.USERCODE);
        doc.AddTextElement(node, "KANJYOKAMOKU_NAME", name);
        doc.AddTextElement(node, "KANJYOKAMOKU_ZANDAKA",
                           ZandakaText(account.closing, account.TAISHAKU));
        int subs = 0;
        for (std::int32_t j = 0;
             j < account.HOJCNT && j < static_cast<std::int32_t>(account.hojo.size()); ++j) {
            const THOJOUTIWAKE& sub = account.hojo[j];
            const std::string subName = TrimWide(sub.HNAME);
            if (subName.empty())
                throw EDataExportError("空の補助名が設定されています。",
                                       CodeDetail(account.USERCODE) + "-" + SjisToUtf8(sub.HCODE),
                                       3);
            const TXmlNode subNode =
                doc.AddElement(node, "HOJYOKAMOKU", "Count", std::to_string(++subs));
            doc.AddTextElement(subNode, "HOJYOKAMOKU_CODE", sub.HCODE);
            doc.AddTextElement(subNode, "HOJYOKAMOKU_NAME", subName);
            doc.AddTextElement(subNode, "HOJYOKAMOKU_ZANDAKA",
                               ZandakaText(sub.closing, account.TAISHAKU));
        }
    }
    return true;
}

}  // namespace rendo
