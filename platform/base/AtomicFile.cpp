#include "platform/base/AtomicFile.h"

#include <QSaveFile>

namespace base {

bool AtomicFile::write(const std::string& path, const std::string& bytes, std::string* error)
{
    QSaveFile file(QString::fromStdString(path));
    bool written = file.open(QIODevice::WriteOnly)
        && file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size())
        && file.commit();
    if (!written) {
        if (error)
            *error = file.errorString().toStdString();
        file.cancelWriting();
    }
    return written;
}

} // namespace base
