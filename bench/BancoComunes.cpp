// The shared windows: the pick dialog over the client list and the grid
// viewer over the ticket table.
#include "Banco.h"

#include "core/Buscador.h"
#include "core/Sesion.h"
#include "platform/controles/GrillaDatos.h"

#include <memory>

namespace {

// The client pick of the order windows (the picker, printing and status lists).
ConsultaBuscador PickClientes() {
    // The select and its ordering are set as separate pieces, and NombreRif serves both as the
    // field the typed text is searched in and as the identifying field.
    ConsultaBuscador c;
    c.qwery = QStringLiteral("Select Código, NombreRif From [Consulta Clientes Completo] Where Código>0 ");
    c.orden = QStringLiteral(" Order by Nombre;");
    c.campoBusqueda = QStringLiteral("NombreRif");
    c.campoIdentificador = QStringLiteral("NombreRif");
    return c;
}

// The bare twin reads the Clientes table itself rather than the view the program queries, and
// builds NombreRif with each null part turned into an empty text. For example, Nombre 'Ana' with
// no RIF gives 'Ana ()'. The same Código > 0 filter keeps both sides on the same clients.
const char* const kClientesSQL =
    "SELECT Código, ifnull(Nombre, '') || ' (' || ifnull(RIF, '') || ')' AS NombreRif FROM Clientes WHERE Código > 0";

// The rows a grid shows at once when it opens.
constexpr int kFilasVisibles = 30;

}  // namespace

void RegistrarComunes() {
    // Both sides return a row count, so the ratio compares equal sets of clients. The names are
    // ordered differently, so the order of the rows may differ while the count stays the same.
    Par("Pick dialog (frmBuscador): every client",
        {[] { return static_cast<long long>(BuscoFilas(PickClientes(), kTextoBuscarF6).size()); }},
        {[] { return SqlDesnudo::Principal().Leer(std::string(kClientesSQL) + " ORDER BY Nombre"); }},
        "the client pick as the order windows open it (`BuscoFilas` with the idle text): every client with its name and RIF, "
        "in name order (the program in its Spanish order, the bare SQL in byte order).");

    Par("Pick dialog (frmBuscador): clients containing \"rodr\"",
        {[] { return static_cast<long long>(BuscoFilas(PickClientes(), QStringLiteral("rodr")).size()); }},
        {[] {
            // The client list is wrapped in a subquery so the LIKE applies to the built NombreRif
            // text. Name and RIF are therefore matched together, as the program's search field
            // holds them.
            return SqlDesnudo::Principal().Leer("SELECT * FROM (" + std::string(kClientesSQL) +
                                                ") WHERE NombreRif LIKE '%rodr%' ORDER BY NombreRif");
        }},
        "the same pick after typing \"rodr\": the program matches with its own LIKE, blind to case and accents (á/Á/a, "
        "ñ/Ñ/n), the bare SQL with SQLite's built-in LIKE, which gives the same rows for this ASCII text.");

    Par("Grid viewer (frmDataGrid): opening the ticket table",
        {[] {
            // A fresh model is built on each call, so every timed call pays for opening the query
            // from the start.
            ModeloConsulta m;
            m.AbrirOrigen(Sesion.RutaBDModulo, QStringLiteral("SELECT * FROM TicketRomana"));
            long long celdas = 0;
            // The loop stops at 30 rows or at the model's row count, whichever comes first, so a
            // shorter table reads only the rows it has. The isValid count only keeps each data()
            // call doing real work.
            for (int f = 0; f < kFilasVisibles && f < m.rowCount(); ++f)
                for (int c = 0; c < m.columnCount(); ++c) celdas += m.data(m.index(f, c), Qt::DisplayRole).isValid();
            static_cast<void>(celdas);  // the cells are read as the grid reads them; their count is not a figure
            // RecordCount is returned rather than rowCount, so the figure is the table's total,
            // which the bare side's count(*) also gives.
            return static_cast<long long>(m.RecordCount());
        }},
        {[] {
            SqlDesnudo& s = SqlDesnudo::Modulo();
            const long long n = s.Numero("SELECT count(*) FROM TicketRomana");
            // The count and a 256-row page are read as two statements, as the note says the model
            // opens the query.
            s.Leer("SELECT * FROM TicketRomana LIMIT 256 OFFSET 0");
            return n;
        }},
        "the viewer's model opening `SELECT * FROM TicketRomana` (the query's columns, the row count, the first page of "
        "256 rows) and the cells of the first 30 rows as a screen shows them; rows = the table's rows. The bare SQL counts "
        "and reads the first page.");

    Par("Grid viewer (frmDataGrid): ticket table, last screen",
        {[] {
            ModeloConsulta m;
            m.AbrirOrigen(Sesion.RutaBDModulo, QStringLiteral("SELECT * FROM TicketRomana"));
            const int n = m.rowCount();
            // max(0, n - 30) keeps the start at row 0 when the model has fewer than 30 rows. For
            // example, n = 12 reads rows 0 to 11.
            for (int f = std::max(0, n - kFilasVisibles); f < n; ++f)
                for (int c = 0; c < m.columnCount(); ++c) m.data(m.index(f, c), Qt::DisplayRole);
            return static_cast<long long>(m.RecordCount());
        }},
        {[] {
            SqlDesnudo& s = SqlDesnudo::Modulo();
            const long long n = s.Numero("SELECT count(*) FROM TicketRomana");
            // Descending by Código with LIMIT 256 reads the last page by the key, so the bare side
            // does not step through the whole table.
            s.Leer("SELECT * FROM TicketRomana ORDER BY Código DESC LIMIT 256");
            return n;
        }},
        "as above, then Ctrl+End: the last 30 rows. The table's rows come in the order of its key, so the model reads the "
        "last page by the key, as the bare SQL does (the last 256 rows).");
}
