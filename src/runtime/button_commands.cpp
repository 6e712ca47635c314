#include "runtime/button_commands.h"

#include <optional>

#include "core/paths.h"
#include "core/text_lines.h"
#include "data/data_error.h"
#include "model/main_web_form.h"
#include "model/objects/database_objects.h"
#include "model/objects/db_control_objects.h"
#include "model/objects/graphics_objects.h"
#include "model/objects/text_input_objects.h"
#include "model/page_handlers.h"
#include "model/page_records.h"
#include "runtime/control_values.h"
#include "runtime/upload_store.h"
#include "runtime/user_session.h"
#include "web/application.h"

namespace mardelle {

namespace {

const std::string kDq = "\"";

DataSet* AsDataSet(Component& c) {
  const PageRecordClass* cls = PageRecordClassOf(c);
  return cls && cls->dataSet ? cls->dataSet(c) : nullptr;
}

// The data set whose own data source a grid shows, or none.
DataSet* GridDataSet(const WebDBGrid& grid) {
  auto* source = dynamic_cast<WebDataSource*>(grid.DataSource.Get());
  return source ? source->DataSet() : nullptr;
}

TMainWebForm* FormOf(Component& c) { return dynamic_cast<TMainWebForm*>(c.Owner()); }

// A query whose LoadedSQL names a page control takes its SQL from that
// control's value; false when the value cannot be had.
bool SqlFromControl(TMainWebForm& form, WebQuery& query, bool& fromControl) {
  fromControl = false;
  Component* source = FindComponentByName(&form, query.LoadedSQL);
  if (!source || query.LoadedSQL.empty()) return true;
  fromControl = true;
  std::string text;
  if (!GetControlValueText(form, *source, text)) return false;
  query.Close();
  query.SetSQLText(text);
  return true;
}

}  // namespace

void ButtonClick(TMainWebForm& form, WebButton& button) {
  const ButtonCommand code = button.Command;
  if (code == ButtonCommand::cmdNone) return;
  if (code == ButtonCommand::cmdLinkPage) return GotoLinkPage(form, button);
  if (code == ButtonCommand::cmdLogin) return LoginAction(form, button);
  std::string name(Trim(button.LinkComponent));
  if (name.empty()) return;
  Component* object = FindComponentByName(&form, name);
  if (!object) {
    form.ShowMessage("Component " + kDq + name + kDq + " not Found");
    return;
  }
  if (code >= ButtonCommand::cmdExecSQL && code <= ButtonCommand::cmdDataSetRefresh)
    DataSetCommand(form, *object, code);
  else if (code == ButtonCommand::cmdDBGridNextPage || code == ButtonCommand::cmdDBGridPriorPage)
    GridPageAction(form, *object, code);
  else if (code == ButtonCommand::cmdUploadFile)
    UploadFileAction(form, *object);
}

void DataSetCommand(TMainWebForm& form, Component& object, ButtonCommand code) {
  if (code == ButtonCommand::cmdExecSQL) return ExecQueryAction(form, object);
  if (code == ButtonCommand::cmdOpenDataSet) return OpenDataSetAction(form, object);
  DataSet* ds = AsDataSet(object);
  if (!ds) {
    form.ShowMessage(kDq + object.Name() + kDq + " is not a DataSet");
    return;
  }
  if (!ds->Active()) {
    if (code != ButtonCommand::cmdCloseDataSet) form.ShowMessage(kDq + object.Name() + kDq + " is not Active");
    return;
  }
  // A failed operation raises; the framework shows it as its display mode says.
  switch (code) {
    case ButtonCommand::cmdCloseDataSet: ds->Close(); break;
    case ButtonCommand::cmdDataSetFirst: ds->First(); break;
    case ButtonCommand::cmdDataSetPrior: ds->Prior(); break;
    case ButtonCommand::cmdDataSetNext: ds->Next(); break;
    case ButtonCommand::cmdDataSetLast: ds->Last(); break;
    case ButtonCommand::cmdDataSetInsert: ds->Insert(); break;
    case ButtonCommand::cmdDataSetDelete: ds->Delete(); break;
    case ButtonCommand::cmdDataSetEdit: ds->Edit(); break;
    case ButtonCommand::cmdDataSetPost: ds->Post(); break;
    case ButtonCommand::cmdDataSetCancel: ds->Cancel(); break;
    case ButtonCommand::cmdDataSetRefresh: ds->Refresh(); break;
    default: break;
  }
}

void ExecQueryAction(TMainWebForm& form, Component& object) {
  auto* query = AsPageObject<WebQuery>(&object);
  if (!query) {
    form.ShowMessage(object.Name() + " is not a Query");
    return;
  }
  if (Trim(query->LoadedSQL).empty()) {
    form.ShowMessage(object.Name() + ": Missing SQL");
    return;
  }
  bool fromControl = false;
  if (!SqlFromControl(form, *query, fromControl)) return;
  if (!fromControl && !FillParamsFromControls(form, *query)) return;
  try {
    query->ExecSQL();
    if (!fromControl) query->Close();
  } catch (const std::exception&) {
    query->Close();
    form.ShowMessage(object.Name() + ": Execute SQL Error");
    return;
  }
  form.ShowMessage("Execute SQL Ok");
}

void OpenDataSetAction(TMainWebForm& form, Component& object) {
  auto* query = AsPageObject<WebQuery>(&object);
  if (!query) {
    // A table only opens; anything else is no data set.
    if (DataSet* ds = AsDataSet(object))
      ds->Open();
    else
      form.ShowMessage(kDq + object.Name() + kDq + " is not a DataSet");
    return;
  }
  if (Trim(query->SQLText()).empty()) {
    form.ShowMessage(object.Name() + ": Missing SQL");
    return;
  }
  query->Close();
  bool fromControl = false;
  if (!SqlFromControl(form, *query, fromControl)) return;
  if (fromControl) {
    // The grids' columns were made for the old statement.
    for (int i = 0; i < form.ComponentCount(); ++i)
      if (auto* grid = AsPageObject<WebDBGrid>(form.Components(i))) grid->Columns.Clear();
  } else if (!FillParamsFromControls(form, *query)) {
    return;
  }
  query->Open();
}

void GridPageAction(TMainWebForm& form, Component& object, ButtonCommand code) {
  auto* grid = AsPageObject<WebDBGrid>(&object);
  if (!grid) {
    form.ShowMessage(kDq + object.Name() + kDq + " is not a DBGrid");
    return;
  }
  DataSet* ds = GridDataSet(*grid);
  if (!ds) {
    form.ShowMessage(kDq + grid->Name() + kDq + ": Missing DataSet");
    return;
  }
  if (!ds->Active()) {
    form.ShowMessage(kDq + ds->Name() + kDq + " is not Active");
    return;
  }
  if (grid->FromStart) {
    form.ShowMessage("Property " + kDq + "FromStart" + kDq + " of " + kDq + grid->Name() + kDq + " Should be False");
    return;
  }
  if (grid->RowLimit <= 0) {
    form.ShowMessage("Property " + kDq + "RowLimit(PageSize)" + kDq + " of " + kDq + grid->Name() + kDq +
                     " Should be more then 0");
    return;
  }
  ds->MoveBy(code == ButtonCommand::cmdDBGridNextPage ? grid->RowLimit : -grid->RowLimit);
}

void UploadFileAction(TMainWebForm& form, Component& object) {
  auto* file = AsPageObject<WebFile>(&object);
  if (!file) {
    form.ShowMessage(kDq + object.Name() + kDq + " is not a File Component");
    return;
  }
  std::string folder;
  if (!file->FilePath.empty()) {
    if (Component* source = FindComponentByName(&form, file->FilePath)) {
      if (!GetControlValueText(form, *source, folder)) return;
    } else {
      folder = file->FilePath;
    }
  } else {
    folder = form.PagesDir;
  }
  if (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  SaveUploadedFile(form, *file, folder);
}

void LoginAction(TMainWebForm& form, WebButton& button) {
  std::string name(Trim(button.LoginQuery));
  if (name.empty()) return;
  Component* found = FindComponentByName(&form, name);
  if (!found) {
    form.ShowMessage("Component " + kDq + name + kDq + " not Found");
    return;
  }
  auto* query = AsPageObject<WebQuery>(found);
  if (!query) {
    form.ShowMessage("Component " + kDq + name + kDq + " is not a query");
    return;
  }
  query->Close();
  OpenDataSetAction(form, *query);
  if (!query->Active() || query->RecordCount() == 0) {
    form.ShowMessage(button.LoginFailMsg.empty() ? "Login Failed" : button.LoginFailMsg);
    return;
  }
  TUserSession* user = UserSession(form);
  // Both values are converted before either is assigned, so a failed login
  // leaves the session as it was.
  UserIdValue id;
  bool setId = !button.LoginIdField.empty();
  if (setId) {
    Variant v = query->FieldByName(button.LoginIdField)->Value();
    switch (v.kind()) {
      case Variant::Kind::Integer: id = v.AsInt(); break;
      case Variant::Kind::Float: id = v.AsDouble(); break;
      case Variant::Kind::Null: id = std::monostate{}; break;
      default: id = v.ToText(); break;
    }
  }
  int32_t level = 0;
  bool setLevel = !button.LoginPermissionField.empty();
  if (setLevel) {
    Variant v = query->FieldByName(button.LoginPermissionField)->Value();
    auto asInt = v.TryConvertTo(static_cast<uint8_t>(FieldType::Integer));
    if (!asInt || asInt->IsNull() || asInt->AsInt() < INT32_MIN || asInt->AsInt() > INT32_MAX)
      throw DataError("The user level \"" + v.ToText() + "\" of " + query->Name() + " is not a number.");
    level = static_cast<int32_t>(asInt->AsInt());
  }
  if (user) {
    if (setId) user->UserId = id;
    if (setLevel) user->UserLevel = level;
  }
  // A session id that was known before the login is worth nothing after it.
  if (TIWApplication* session = form.Session()) session->RenewId();
  if (!button.LinkPage.empty()) GotoLinkPage(form, button);
}

void GotoLinkPage(TMainWebForm& form, TIWControl& control) {
  const PageRecordClass* cls = PageRecordClassOf(control);
  if (!cls || !cls->linkPage) return;
  const std::string& page = cls->linkPage(control);
  if (page.empty()) return;
  std::string file = page + ".pag";
  // A page name never leads out of the pages directory; within it, the page
  // is found whatever the letter case of its name.
  std::optional<std::string> found;
  if (IsPlainFileName(file) && !form.PagesDir.empty()) found = FindFileNoCase(form.PagesDir, file);
  if (!found) {
    form.ShowMessage("Page not found");
    return;
  }
  std::string path = *found;
  // Loading replaces the page's objects, the clicked control among them: it
  // happens once the click has been handled, before the page is rendered.
  TIWApplication* session = form.Session();
  TMainWebForm* target = &form;
  auto load = [target, path] { target->LoadPageFile(path); };
  if (session)
    session->Defer(load);
  else
    load();
}

void TimerRefresh(TMainWebForm& form, TIWControl& timer) {
  auto* t = AsPageObject<WebTimer>(&timer);
  if (!t || t->LinkComponent.empty()) return;
  Component* object = FindComponentByName(&form, t->LinkComponent);
  DataSet* ds = object ? AsDataSet(*object) : nullptr;
  if (!ds || !ds->Active()) return;
  ds->Close();
  ds->Open();
}

void GridColumnClick(TMainWebForm& form, TIWControl& sender, const std::string& value) {
  auto* grid = AsPageObject<WebDBGrid>(&sender);
  if (!grid || !grid->ClickedColumn()) return;
  DataSet* ds = GridDataSet(*grid);
  if (!ds) return;
  ds->Locate(grid->ClickedColumn()->LinkField, value);
}

PageHandlerTable RuntimePageHandlers() {
  PageHandlerTable handlers;
  handlers[static_cast<size_t>(PageHandler::ButtonClick)] = [](TIWControl& sender, const std::string&) {
    auto* button = AsPageObject<WebButton>(&sender);
    if (TMainWebForm* form = FormOf(sender); form && button) ButtonClick(*form, *button);
  };
  handlers[static_cast<size_t>(PageHandler::GotoLinkPage)] = [](TIWControl& sender, const std::string&) {
    if (TMainWebForm* form = FormOf(sender)) GotoLinkPage(*form, sender);
  };
  handlers[static_cast<size_t>(PageHandler::TimerRefresh)] = [](TIWControl& sender, const std::string&) {
    if (TMainWebForm* form = FormOf(sender)) TimerRefresh(*form, sender);
  };
  handlers[static_cast<size_t>(PageHandler::GridColumnClick)] = [](TIWControl& sender, const std::string& value) {
    if (TMainWebForm* form = FormOf(sender)) GridColumnClick(*form, sender, value);
  };
  return handlers;
}

}  // namespace mardelle
