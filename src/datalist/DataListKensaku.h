// The search-conditions dialog ("検索条件の設定") without its window: the
// items of its drop-downs, the fields a stored record fills and the record
// its OK makes. The caller stores the record (UpdateRecord).
#pragma once

#include <string>
#include <vector>

#include "datalist/DataKensakuJyoken.h"
#include "db/DataInfomation.h"

namespace rendo {

enum class KensakuDialogResult : int { Ok = 1, Cancelled = 2 };

// UTF-8 texts of the window.
inline constexpr const char* kKensakuCaption = "検索条件の設定";
inline constexpr const char* kKensakuNoChoice = "選択なし";
inline constexpr const char* kKensakuInUseText = "この検索条件を毎回有効にする";
inline constexpr const char* kKensakuKindHint =
    "選択した区分に該当するデータを抽出して表示します。|選択した区分に該当するデータを抽出して表"
    "示します。";
inline constexpr const char* kKensakuCodeHint =
    "入力したコードを前方一致（先頭一致）で抽出して表示します。|入力したコード前方一致（先頭一致"
    "）で抽出して表示します。";
inline constexpr const char* kKensakuNameHint =
    "入力した文字を含むデータを抽出して表示します。|入力した文字を含むデータを抽出して表示します"
    "。";
inline constexpr const char* kKensakuTantoHint =
    "選択したｵﾍﾟﾚｰﾀが担当するデータを抽出して表示します。|選択したｵﾍﾟﾚｰﾀが担当するデータを抽出"
    "して表示します。";
inline constexpr const char* kKensakuVersionHint =
    "選択したﾊﾞｰｼﾞｮﾝのデータを抽出して表示します。| 選択したﾊﾞｰｼﾞｮﾝのデータを抽出して表示します。";
inline constexpr const char* kKensakuInUseHint =
    "ここで設定した条件に該当するデータだけを常時表示させる場合にﾁｪｯｸします。| "
    "ここで設定した条件に該当するデータだけを常時表示させる場合にﾁｪｯｸします。";
inline constexpr const char* kKensakuOkHint =
    "設定した条件に該当するデータを表示します。| 設定した条件に該当するデータを表示します。";

// Refusals of OK: the code column keeps single-byte characters only, the
// name column 40 bytes of JIS X 0208 (20 double-byte characters).
inline constexpr const char* kKensakuCodeRefused = "コードは半角の英数字・記号で入力して下さい。";
inline constexpr const char* kKensakuNameTooLong =
    "データリスト名は全角20文字（半角40文字）以内で入力して下さい。";
inline constexpr const char* kKensakuNameUnusable =
    "データリスト名に使用できない文字が含まれています。";

inline constexpr int kKensakuCodeChars = 8;
inline constexpr int kKensakuNameChars = 40;  // what the field takes
inline constexpr int kKensakuNameBytes = 40;  // what DATANAME keeps, in Shift_JIS

// The data kinds of "データ区分:" after "選択なし", in item order.
struct KensakuKind {
    DataKind dataKind;
    int codeType;
    const char* name;  // UTF-8
};
const std::vector<KensakuKind>& KensakuKinds();
// The item (0 "選択なし", 1..6) a stored pair (kind condition, code kind)
// reads back as.
int KensakuKindItem(int kindCondition, int codeType);

struct KensakuOperator {
    int code = 0;      // the operator's code within the group
    std::string name;  // Shift_JIS
};
// The operators of the group with a code of 10 or more, in code order.
// A database error is reported and gives an empty list.
std::vector<KensakuOperator> ReadKensakuOperators(int groupId);

// What the fields show: item indices (0 "選択なし") and UTF-8 texts.
struct KensakuFields {
    int kind = 0;
    std::string code;
    std::string name;
    int tanto = 0;
    int version = 0;
    bool inUse = false;
    bool operator==(const KensakuFields&) const = default;
};

enum class KensakuField { None, Code, Name };

struct KensakuOkAnswer {
    bool close = false;                       // the dialog ends with Ok
    KensakuField focus = KensakuField::None;  // the refused field
};

class TDataListKensakuController {
public:
    // Reads the operators of the logged-on group and the product versions.
    TDataListKensakuController();
    TDataListKensakuController(std::vector<KensakuOperator> operators,
                               std::vector<TProductVersion> versions);

    // Drop-down items, "選択なし" first; UTF-8.
    std::vector<std::string> KindItems() const;
    std::vector<std::string> TantoItems() const;
    std::vector<std::string> VersionItems() const;

    // Takes a copy of the list's record and answers what the fields show.
    KensakuFields Open(const TDataKensakuRec& record);
    // The fields as the operator left them: the record is made, or the
    // reason for refusing is shown.
    KensakuOkAnswer Ok(const KensakuFields& fields);
    // The record given to Open with the fields of the last accepted OK.
    const TDataKensakuRec& Record() const { return record_; }

private:
    std::vector<KensakuOperator> operators_;
    std::vector<TProductVersion> versions_;
    TDataKensakuRec record_;
};

}  // namespace rendo
