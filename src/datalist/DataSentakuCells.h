// The visible cells of one row of the data selection, as texts: the grid of
// the dialog and the batch program's list print the same ones.
#pragma once

#include <array>
#include <string>

#include "datalist/DataListRec.h"
#include "env/ConnectionMode.h"

namespace rendo {

// The visible columns in grid order. The last one holds the row's mark:
// the lock (client/server) or the shared-server mark (stand-alone).
enum class SentakuColumn { No, Code, Name, Nendo, Period, Folder, Version, Mark };
inline constexpr int kSentakuColumnCount = 8;

using SentakuCells = std::array<std::string, kSentakuColumnCount>;

// UTF-8 texts. The mark column says "鍵" or "共有" when the row carries the
// mark of its connection mode, else it is empty.
SentakuCells SentakuCellTexts(const TDataListRec& row, bool child, ConnectionMode connectionMode);

// A registered path as the list shows it: the system folder's part as "~".
std::string SentakuFolderText(const std::string& pasname);

// The icon of the mark column. Client/server: every named row shows its
// data lock, locked or not. Stand-alone: a data set kept on the shared
// server that this operator does not hold.
enum class SentakuMark { None, Locked, Unlocked, OnServer };
SentakuMark SentakuMarkOf(const TDataListRec& row, ConnectionMode connectionMode);

// A cell's tool tip: the folder cell names the whole registered path, which
// its cell may show shortened ("~" and cut in the middle); the mark cell says
// its mark. Empty for the others.
std::string SentakuCellTip(const TDataListRec& row, SentakuColumn column,
                           ConnectionMode connectionMode);

// The row is kept on the shared server and this operator does not hold it.
bool StoredOnServer(const TDataListRec& row);

}  // namespace rendo
