#include "vcl/TButton.h"

#include "vcl/TForm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace vcl;

// A click gives a non-zero modal result to the button's form, then runs OnClick, which may take it back.
TEST(TButton, ClickGivesItsModalResultToTheForm)
{
    TForm form(nullptr);
    auto* panel = new TWinControl(&form);
    panel->SetParent(&form);
    auto* ok = new TButton(&form);
    ok->SetParent(panel);
    ok->SetModalResult(mrOk);
    auto* apply = new TButton(&form);
    apply->SetParent(&form);

    std::vector<std::string> log;
    ok->OnClick = [&](TObject*) { log.push_back("ok with " + std::to_string(form.ModalResult())); };
    apply->OnClick = [&](TObject*) { log.push_back("apply"); };
    apply->Click();
    EXPECT_EQ(form.ModalResult(), mrNone);
    ok->Click();
    EXPECT_EQ(form.ModalResult(), mrOk);
    EXPECT_EQ(log, (std::vector<std::string>{"apply", "ok with 1"}));

    form.SetModalResult(mrNone);
    ok->OnClick = [&](TObject*) { form.SetModalResult(mrNone); }; // a handler that vetoes closing
    ok->Click();
    EXPECT_EQ(form.ModalResult(), mrNone);

    form.SetModalResult(mrNone);
    ok->SetEnabled(false);
    ok->Click();
    EXPECT_EQ(form.ModalResult(), mrNone);

    TButton alone(nullptr);
    alone.SetModalResult(mrYes);
    alone.Click(); // no form: nothing to tell
}

} // namespace
