// The DTMF window: encoder, decoder and the sixteen auto-dial memories on
// three tab pages, each setting stored the moment it changes.
#pragma once

#include <QWidget>
#include <array>

#include "features/DtmfRules.h"
#include "session/ChangeNotifier.h"
#include "session/Session.h"

class QComboBox;
class QCheckBox;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace pz {

// Holds the session by reference and view_, the DTMF state last read from it, which Redraw shows;
// widgets are owned by their Qt parents.
class DtmfWindow : public QWidget {
    Q_OBJECT
  public:
    explicit DtmfWindow(Session& s, QWidget* parent = nullptr);

    QTabWidget* Tabs() const { return tabs_; }
    // The accessors do not check i; it must be below the size of its array.
    QComboBox* EncodeList(int i) const { return encodeLists_[i]; }
    QComboBox* DecodeList(int i) const { return decodeLists_[i]; }
    QCheckBox* SideTone() const { return sideTone_; }
    QLineEdit* SpecialCode(int i) const { return specialCodes_[i]; }
    QLineEdit* Memory(int i) const { return memories_[i]; }

  private:
    void SetDtmfCaptions();
    void Redraw();

    Session& s_;
    // Filled by ShowDtmf and passed to every store call.
    DtmfView view_;
    QTabWidget* tabs_ = nullptr;
    std::array<QComboBox*, kDtmfEncodeLists> encodeLists_{};
    std::array<QLabel*, kDtmfEncodeLists> encodeLabels_{};
    std::array<QComboBox*, kDtmfDecodeLists> decodeLists_{};
    std::array<QLabel*, kDtmfDecodeLists> decodeLabels_{};
    QCheckBox* sideTone_ = nullptr;
    // Indices 0–1 are the encode page's codes and 2–3 the decode page's.
    std::array<QLineEdit*, 4> specialCodes_{};
    std::array<QLabel*, 4> specialLabels_{};
    std::array<QLineEdit*, 16> memories_{};
    // Kept for the window's lifetime so DocumentReplaced reloads reach it.
    ChangeNotifier::Subscription changes_;
};

} // namespace pz
