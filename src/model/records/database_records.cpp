// Records of the database objects: the connection, tables and queries with
// their parameters and persistent fields. Links travel as names; reading
// never connects or opens anything.
#include "data/data_error.h"
#include "data/field_types.h"
#include "model/objects/database_objects.h"
#include "model/records/record_class.h"

namespace mardelle {

namespace {

// A property read through its getter and written through its setter.
#define PROP(Type, Prop) \
  [](const auto& o) -> Type { return o.Prop(); }, [](auto& o, Type v) { o.Set##Prop(v); }

template <class E>
constexpr uint8_t Last(E last) {
  return static_cast<uint8_t>(last);
}

const RecordLayout& FieldLayout() {
  static const RecordLayout layout = [] {
    LayoutBuilder<Field> b;
    b.Enum<Alignment>("Alignment", PROP(Alignment, Alignment), Last(Alignment::Center))
        .Enum<AutoRefreshFlag>("AutoGenerateValue", PROP(AutoRefreshFlag, AutoGenerateValue),
                               Last(AutoRefreshFlag::Default))
        .String("CustomConstraint", PROP(std::string, CustomConstraint))
        .String("ConstraintErrorMessage", PROP(std::string, ConstraintErrorMessage))
        .String("DefaultExpression", PROP(std::string, DefaultExpression))
        .String("DisplayLabel", PROP(std::string, DisplayLabel))
        .Int32("DisplayWidth", PROP(int32_t, DisplayWidth))
        .Enum<FieldKind>("FieldKind", PROP(FieldKind, FieldKind), Last(FieldKind::Aggregate))
        .String("FieldName", PROP(std::string, FieldName))
        // The stored position does not place the field: fields take the order of their records.
        .Int32("Index", [](const Field& f) { return static_cast<int32_t>(f.Index()); }, [](Field&, int32_t) {})
        .String("ImportedConstraint", PROP(std::string, ImportedConstraint))
        // The lookup data set's name waits in Origin until the links are resolved.
        .String("LookupDataSet", [](const Field& f) { return f.LookupDataSet() ? f.LookupDataSet()->Name() : f.Origin(); },
                [](Field& f, const std::string& v) { f.SetOrigin(v); })
        .String("LookupKeyFields", PROP(std::string, LookupKeyFields))
        .String("LookupResultField", PROP(std::string, LookupResultField))
        .String("KeyFields", PROP(std::string, KeyFields))
        .Bool("LookupCache", PROP(bool, LookupCache))
        .Set("ProviderFlags", PROP(uint8_t, ProviderFlags), 0x0F)
        .Bool("ReadOnly", PROP(bool, ReadOnly))
        .Bool("Required", PROP(bool, Required))
        .Bool("Visible", PROP(bool, Visible));
    return b.Build();
  }();
  return layout;
}

// The persistent fields: none for the fields a data set made by itself on open.
template <class C>
void WriteFields(PageWriter& w, const C& ds) {
  const FieldList& fields = ds.Fields();
  int32_t count = ds.DefaultFields() ? 0 : fields.Count();
  w.WriteInt32(count);
  for (int32_t i = 0; i < count; ++i) {
    Field* f = fields.Items(i);
    w.WriteByte(f->DataType());
    FieldLayout().Write(w, *f);
  }
}

template <class C>
void ReadFields(PageReader& r, C& ds) {
  int32_t count = r.ReadCount(1, "field");
  ds.Fields().Clear();
  for (int32_t i = 0; i < count; ++i) {
    uint8_t type = r.ReadByte();
    Field* f = CreateFieldOfType(&ds, type);
    if (!f) throw PageStreamError("No field can be made of type " + std::to_string(type) + ".");
    FieldLayout().Read(r, *f);
    f->SetDataSet(&ds);
  }
}

void WriteParameters(PageWriter& w, const WebQuery& q) {
  const Parameters& params = q.Parameters();
  w.WriteInt32(params.Count());
  for (int i = 0; i < params.Count(); ++i) {
    const Parameter* p = params.Items(i);
    w.WriteByte(p->Attributes());
    w.WriteByte(p->DataType());
    w.WriteByte(static_cast<uint8_t>(p->Direction()));
    w.WriteString(p->Name());
    w.WriteInt32(p->NumericScale());
    w.WriteInt32(p->Precision());
    w.WriteInt32(p->Size());
  }
}

void ReadParameters(PageReader& r, WebQuery& q) {
  // Each entry is at least three bytes, a string count and three integers.
  int32_t count = r.ReadCount(19, "parameter");
  Parameters& params = q.Parameters();
  params.Clear();
  for (int32_t i = 0; i < count; ++i) {
    r.ReadSet(0x07);  // the stored attributes are not applied
    uint8_t type = r.ReadOrdinal(kLastFieldType, "DataType");
    ParameterDirection direction = r.ReadEnum(ParameterDirection::ReturnValue, "Direction");
    std::string name = r.ReadString();
    int32_t scale = r.ReadInt32();
    int32_t precision = r.ReadInt32();
    int32_t size = r.ReadInt32();
    Parameter* p = params.CreateParameter(name, type, direction, size, Variant());
    p->SetNumericScale(static_cast<uint8_t>(scale & 0xFF));
    p->SetPrecision(static_cast<uint8_t>(precision & 0xFF));
  }
}

void RegisterConnection() {
  LayoutBuilder<WebDBConnection> b;
  b.Int32("Left", &WebDBConnection::Left)
      .Int32("Top", &WebDBConnection::Top)
      .Set("Attributes", PROP(uint8_t, Attributes), 0x03)
      .Int32("CommandTimeout", PROP(int32_t, CommandTimeout))
      // Saved as it was; reading a page never connects.
      .Bool("Connected", [](const WebDBConnection& o) { return o.Connected(); },
            [](WebDBConnection& o, bool v) { o.SavedConnected = v; })
      .String("ConnectionString", PROP(std::string, ConnectionString))
      .Int32("ConnectionTimeout", PROP(int32_t, ConnectionTimeout))
      .Enum<ConnectOption>("ConnectOptions", PROP(ConnectOption, ConnectOptions), Last(ConnectOption::AsyncConnect))
      .Enum<CursorLocation>("CursorLocation", PROP(CursorLocation, CursorLocation), Last(CursorLocation::UseClient))
      .String("DefaultDatabase", PROP(std::string, DefaultDatabase))
      .Enum<IsolationLevel>("IsolationLevel", PROP(IsolationLevel, IsolationLevel), Last(IsolationLevel::Isolated))
      .Bool("KeepConnection", PROP(bool, KeepConnection))
      .Bool("LoginPrompt", PROP(bool, LoginPrompt))
      .Enum<ConnectMode>("Mode", PROP(ConnectMode, Mode), Last(ConnectMode::ShareDenyNone))
      .Name()
      .String("Provider", PROP(std::string, Provider))
      .Tag();
  RegisterRecordClass(false, b);
}

// Items shared by tables and queries, in the places their records give them.
template <class C>
void DataSetHead(LayoutBuilder<C>& b) {
  b.Int32("Left", &C::Left)
      .Int32("Top", &C::Top)
      // Saved as it was; the data set is opened after the whole page is read.
      .Bool("Active", [](const C& o) { return o.Active() || o.HeldActive; }, [](C& o, bool v) { o.SavedActive = v; })
      .Bool("AutoCalcFields", PROP(bool, AutoCalcFields))
      .Int32("CacheSize", PROP(int32_t, CacheSize))
      .Int32("CommandTimeout", PROP(int32_t, CommandTimeout))
      .String("Connection", [](const C& o) { return o.Connection() ? o.Connection()->Name() : o.ConnectionName; },
              [](C& o, const std::string& v) { o.ConnectionName = v; })
      .String("ConnectionString", PROP(std::string, ConnectionString))
      .template Enum<CursorLocation>("CursorLocation", PROP(CursorLocation, CursorLocation),
                                     Last(CursorLocation::UseClient))
      .template Enum<CursorType>("CursorType", PROP(CursorType, CursorType), Last(CursorType::Static));
}

void RegisterTable() {
  LayoutBuilder<WebTable> b;
  DataSetHead(b);
  b.Bool("EnableBCD", PROP(bool, EnableBCD))
      .Set("ExecuteOptions", PROP(uint8_t, ExecuteOptions), 0x0F)
      .String("Filter", PROP(std::string, Filter))
      .Bool("Filtered", PROP(bool, Filtered))
      .String("IndexFieldNames", PROP(std::string, IndexFieldNames))
      .String("IndexName", PROP(std::string, IndexName))
      .Enum<LockType>("LockType", PROP(LockType, LockType), Last(LockType::BatchOptimistic))
      .Enum<MarshalOption>("MarshalOptions", PROP(MarshalOption, MarshalOptions), Last(MarshalOption::MarshalModifiedOnly))
      .String("MasterFields", PROP(std::string, MasterFields))
      .String("MasterSource", [](const WebTable& o) { return o.MasterSource() ? OwnerNameOf(o.MasterSource()) : o.MasterName; },
              [](WebTable& o, const std::string& v) { o.MasterName = v; })
      .Int32("MaxRecords", PROP(int32_t, MaxRecords))
      .Name()
      .Bool("ReadOnly", PROP(bool, ReadOnly))
      .Bool("TableDirect", PROP(bool, TableDirect))
      .String("TableName", PROP(std::string, TableName))
      .Tag()
      .Group("fields", WriteFields<WebTable>, ReadFields<WebTable>);
  RegisterRecordClass(false, b);
}

void RegisterQuery() {
  LayoutBuilder<WebQuery> b;
  DataSetHead(b);
  b.String("DataSource", [](const WebQuery& o) { return o.DataSource() ? OwnerNameOf(o.DataSource()) : o.DataSourceName; },
           [](WebQuery& o, const std::string& v) { o.DataSourceName = v; })
      .Bool("EnableBCD", PROP(bool, EnableBCD))
      .Set("ExecuteOptions", PROP(uint8_t, ExecuteOptions), 0x0F)
      .String("Filter", PROP(std::string, Filter))
      .Bool("Filtered", PROP(bool, Filtered))
      .Enum<LockType>("LockType", PROP(LockType, LockType), Last(LockType::BatchOptimistic))
      .Enum<MarshalOption>("MarshalOptions", PROP(MarshalOption, MarshalOptions), Last(MarshalOption::MarshalModifiedOnly))
      .Int32("MaxRecords", PROP(int32_t, MaxRecords))
      .Name()
      .Bool("ParamCheck", PROP(bool, ParamCheck))
      .Bool("Prepared", PROP(bool, Prepared))
      .Lines("SQL", [](const WebQuery& o) -> const TextLines& { return o.SQL(); },
             [](WebQuery& o, TextLines lines) {
              o.SetSQL(std::move(lines));
              std::string text = o.SQLText();
              while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
              o.LoadedSQL = text;
            })
      .Tag()
      .Group("parameters", WriteParameters, ReadParameters)
      .Group("fields", WriteFields<WebQuery>, ReadFields<WebQuery>);
  RegisterRecordClass(false, b);
}

#undef PROP

}  // namespace

void RegisterDatabaseRecords() {
  RegisterConnection();
  RegisterTable();
  RegisterQuery();
}

}  // namespace mardelle
