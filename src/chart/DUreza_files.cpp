// TDUreza: saving, loading and dumping the item list.
#include "DataArea.h"
#include "kro/chart/DUreza.h"

namespace kro::DUreza {

bool TDUreza::SaveLinkedList(const std::string& FileName) const {
    return WriteItemFile(List(), FileName);
}

bool TDUreza::SaveLinkedListASC(const std::string& FileName) const {
    return WriteItemDump(List(), FileName);
}

bool TDUreza::LoadLinkedList(const std::string& FileName, bool Append, TItemFileReport* Report) {
    TItemFileReport local;
    TItemFileReport& rep = Report != nullptr ? *Report : local;
    TItemList read;
    if (!ReadItemFile(FileName, read, rep)) return false;
    TItemList& list = List();
    if (!Append) {
        list.Swap(read);
    } else {
        // Appended items are the last ones: if memory runs out part way,
        // they are taken back and the list is as it was.
        const std::size_t before = list.Size();
        try {
            read.ForEach([&](const TDrawCan& item) { list.AppendRecord(item); });
        } catch (...) {
            while (list.Size() > before) list.Remove(list.Last()->prev());
            throw;
        }
    }
    Repaint();
    ShareGroupRepaint();
    return true;
}

}  // namespace kro::DUreza
