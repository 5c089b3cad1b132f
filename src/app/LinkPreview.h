// What the last page shows besides the summary, made once the choices are
// complete: the rows the link file will carry, the self-check of their
// figures, and what they change in the link file they will replace. The
// wizard and the batch program show the same.
#pragma once

#include <vector>

#include "export/LinkChanges.h"
#include "export/LinkRows.h"
#include "export/LinkSelfCheck.h"

namespace rendo {

class TComDataExport;

struct LinkPreview {
    // The exporter's rows; none when the figures could not be computed.
    const std::vector<LinkRow>* rows = nullptr;
    SelfCheckResult check;
    LinkChanges changes;

    bool ready() const { return rows != nullptr; }
};

// Computes (or takes the already computed) figures of the exporter's
// period and tax mode, checks them and compares them with the file at the
// exporter's link file path. A failed computation was shown; the preview
// then is not ready.
LinkPreview MakeLinkPreview(TComDataExport& exporter);

// Before the link file is written: a self-check that found something, and
// a file of another company or fiscal year about to be replaced, are
// asked about (the operator may still write). False: not to be written.
bool ConfirmLinkWrite(const LinkPreview& preview);

}  // namespace rendo
