// Prints the shown rows of the shared-data list: a title and a table, as
// many pages as the rows need.
#pragma once

#include <vector>

#include "datalist/ServerSentakuController.h"

class QPrinter;
class QWidget;

namespace rendo {

// table: the header row, then the rows (ServerSentakuController::PrintTable).
void PrintSharedList(QPrinter& printer, const std::vector<ServerCells>& table);

// The preview with its print button ("共有データリストの印刷").
void PreviewSharedList(QWidget* parent, const std::vector<ServerCells>& table);

}  // namespace rendo
