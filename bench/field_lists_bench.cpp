// The field dialog's lists: painting the whole import field dialog, and one
// scroll step of the linked lists (the data list moves one row, both lists
// repaint) through a thousand rows.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "import/ImportTypes.h"
#include "importui/DataList.h"
#include "importui/FieldList.h"
#include "platform/ui/AfxWin.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Paint.h"
#include "resources/ResourceIds.h"

namespace {

class CBenchDialog : public CDialog {
public:
    CBenchDialog() : CDialog(IDD_IMPORT_FIELDS) {}
    ~CBenchDialog() override { DestroyWindow(); }

    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Control(pDX, IDC_DATA_LIST, m_dataList);
        DDX_Control(pDX, IDC_FIELD_LIST, m_fieldList);
    }
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        m_fieldList.SetItemHeight(0, 16);
        m_dataList.SetItemHeight(0, 16);
        m_fieldList.SetDataList(&m_dataList);
        m_dataList.SetFieldList(&m_fieldList);
        return TRUE;
    }

    CFieldList m_fieldList;
    CDataList m_dataList;
};

// The dialog on screen with nRows fields (every third one cleared) beside
// nRows values.
struct CBenchSetup {
    explicit CBenchSetup(int nRows) {
        dialog.Create(IDD_IMPORT_FIELDS);
        for (int i = 0; i < nRows; ++i) {
            auto field = std::make_unique<ImportFlds>();
            field->m_strLabel.Format("Field number %d", i);
            field->m_nSkip = i % 3 == 0 ? 1 : 0;
            int nRow = dialog.m_fieldList.AddString(reinterpret_cast<const char*>(field.get()));
            dialog.m_fieldList.SetItemData(nRow, reinterpret_cast<DWORD_PTR>(field.get()));
            fields.push_back(std::move(field));
            CString strValue;
            strValue.Format("Value of column %d, somewhat long", i);
            dialog.m_dataList.AddString(strValue);
        }
        dialog.ShowWindow(SW_SHOW);
        AfxPaintPendingWindows();
    }
    std::vector<std::unique_ptr<ImportFlds>> fields;
    CBenchDialog dialog;
};

void BM_PaintImportDialog(benchmark::State& state) {
    CBenchSetup setup(33);
    for (auto _ : state) {
        setup.dialog.RedrawWindow(nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
}
BENCHMARK(BM_PaintImportDialog)->Unit(benchmark::kMillisecond);

void BM_ScrollStep(benchmark::State& state) {
    const int nRows = static_cast<int>(state.range(0));
    CBenchSetup setup(nRows);
    int nTop = 0;
    for (auto _ : state) {
        nTop = nTop + 1 < nRows - 12 ? nTop + 1 : 0;
        setup.dialog.m_dataList.SetTopIndex(nTop);
        AfxPaintPendingWindows();
    }
    if (setup.dialog.m_fieldList.GetTopIndex() != setup.dialog.m_dataList.GetTopIndex()) {
        state.SkipWithError("the lists did not stay aligned");
    }
}
// A thousand rows, and the dialog's usual 33 to show that the step does not
// grow with the rows.
BENCHMARK(BM_ScrollStep)->Arg(1000)->Arg(33)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
