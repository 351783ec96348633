/*
 * Folds case and accents out of text and gives SQLite the same folding, as the collation FOLD and
 * the one-argument function fold(), so that comparisons in SQL and in the program agree.
 */
#include "platform/textfold.h"

#include <QByteArray>
#include <sqlite3.h>

namespace {
// SQLite passes each side as UTF-8 with a byte length and no terminating NUL, so the length is
// given to fromUtf8.
int foldCompare(void*, int la, const void* a, int lb, const void* b)
{
    const QString sa = foldText(QString::fromUtf8(static_cast<const char*>(a), la));
    const QString sb = foldText(QString::fromUtf8(static_cast<const char*>(b), lb));
    return sa.compare(sb);
}

void foldFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // sqlite3_value_text gives NUL-terminated UTF-8. SQLITE_TRANSIENT makes SQLite copy the
    // result, which is needed because folded is gone once the function returns.
    const QByteArray folded = foldText(QString::fromUtf8(
        reinterpret_cast<const char*>(sqlite3_value_text(argv[0])))).toUtf8();
    sqlite3_result_text(ctx, folded.constData(), folded.size(), SQLITE_TRANSIENT);
}
}

QString foldText(const QString& s)
{
    // Compatibility decomposition splits "É" into "E" and a combining acute accent. The loop drops
    // the accent, and toCaseFolded turns "E" into "e".
    const QString d = s.normalized(QString::NormalizationForm_KD);
    QString out;
    out.reserve(d.size());
    for (QChar c : d) {
        const auto cat = c.category();
        if (cat == QChar::Mark_NonSpacing || cat == QChar::Mark_SpacingCombining || cat == QChar::Mark_Enclosing)
            continue;
        out.append(c);
    }
    return out.toCaseFolded();
}

bool registerFolding(sqlite3* handle)
{
    if (!handle)
        return false;
    // If SQLite refuses the collation, the function is not registered at all.
    return sqlite3_create_collation_v2(handle, "FOLD", SQLITE_UTF8, nullptr, foldCompare, nullptr) == SQLITE_OK
        && sqlite3_create_function_v2(handle, "fold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                      foldFunction, nullptr, nullptr, nullptr) == SQLITE_OK;
}
