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

class FrmDTMF : public QWidget {
    Q_OBJECT
  public:
    explicit FrmDTMF(Session& s, QWidget* parent = nullptr);

    QTabWidget* Tabs() const { return tabs_; }
    QComboBox* Combo1(int i) const { return combo1_[i]; }
    QComboBox* Combo2(int i) const { return combo2_[i]; }
    QCheckBox* Check1() const { return check_; }
    QLineEdit* Text1(int i) const { return text1_[i]; }
    QLineEdit* Text2(int i) const { return text2_[i]; }

  private:
    void SetDtmfCaptions();
    void Redraw();

    Session& s_;
    // The DTMF settings that the rule functions read and change; Redraw draws every control from
    // it.
    DtmfView view_;
    QTabWidget* tabs_ = nullptr;
    // Each list and its caption label share an index.
    std::array<QComboBox*, kDtmfEncodeLists> combo1_{};
    std::array<QLabel*, kDtmfEncodeLists> label1_{};
    std::array<QComboBox*, kDtmfDecodeLists> combo2_{};
    std::array<QLabel*, kDtmfDecodeLists> label2_{};
    QCheckBox* check_ = nullptr;
    // Indices 0 and 1 are on the encode page, 2 and 3 on the decode page.
    std::array<QLineEdit*, 4> text1_{};
    std::array<QLabel*, 4> label3_{};
    std::array<QLineEdit*, 16> text2_{};
    // Holds the subscription whose callback redraws the window after a document replacement.
    ChangeNotifier::Subscription changes_;
};

} // namespace pz
