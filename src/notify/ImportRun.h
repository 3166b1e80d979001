#pragma once
#include <QProgressDialog>
#include <functional>
#include <optional>

#include "data/fb/Transaction.h"
#include "ui/Messages.h"

// Runs an import of `total` rows in the transaction under a progress window with "İptal", and
// commits it when it went through. A refusal or a cancel is said to the clerk; what was taken
// is left to the caller to say. The import's result when it went through, else nothing.
template <class Result>
std::optional<Result> runImport(QWidget *owner, fb::Transaction &tr, const QString &title, const QString &label,
                                int total, const std::function<Result(const std::function<bool(int, int)> &)> &run)
{
    QProgressDialog progress(label, QStringLiteral("İptal"), 0, total, owner);
    progress.setWindowTitle(title);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    Result r;
    const bool ran = Messages::guard(owner, [&] {
        r = run([&progress](int done, int all) {
            progress.setMaximum(all);
            progress.setValue(done);
            return !progress.wasCanceled();
        });
        if (r.ok) tr.commitRetaining();
    });
    progress.reset();
    if (!ran) return std::nullopt;
    if (!r.ok) {
        if (r.cancelled)
            Messages::information(owner, r.error);
        else
            Messages::error(owner, r.error);
        return std::nullopt;
    }
    return r;
}
