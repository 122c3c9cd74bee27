// Preparing and translating a script shaped like the embedded one (its mix of INSERTs in two
// dialects, column additions, comments, constraints, indexes, MODIFY and pseudo-commands) for
// each kind of system, with a catalog that answers no row. Reports statements per second and
// how much the resident memory grew over the timed loop. Then one statement of up to 200,000
// lines, prepared in time that grows with its lines.

#include <benchmark/benchmark.h>

#include <QFile>
#include <QStringList>

#include "core/DatabaseKind.h"
#include "dialect/TranslateStatement.h"
#include "runner/Preparation.h"
#include "script/Scripts.h"

namespace {

constexpr int kStatements = 2610;

struct Template {
    int weight;  // per hundred statements
    QStringList lines;
};

const QList<Template>& templates() {
    static const QList<Template> list = {
        {28,
         {"{ORACLE}INSERT INTO CTB_PLANO (CODIGO, DESCRICAO, DTA_CADASTRO)",
          "VALUES (%1, 'Conta número %1 – data de referência', TO_DATE('01-JAN-2024', "
          "'DD-MON-YYYY'));"}},
        {28,
         {"{SQLSERVER}INSERT INTO CTB_PLANO (CODIGO, DESCRICAO, DTA_CADASTRO)",
          "VALUES (%1, 'Conta número %1 – data de referência', TO_DATE('01-JAN-2024', "
          "'DD-MON-YYYY'));"}},
        {7, {"INSERT INTO GER_PARAMETRO (CODIGO, VALOR) VALUES (%1, 'MODIFY NUMBER');"}},
        {11, {"ALTER TABLE FOR_ITEM ADD COL_%1 NUMBER(6,0) DEFAULT 0 NOT NULL;"}},
        {7, {"{ORACLE}COMMENT ON COLUMN FOR_ITEM.COL_%1 IS 'Descrição da coluna %1';"}},
        {4, {"UPDATE GER_PARAMETRO SET VALOR = 'S'", "WHERE CODIGO = %1;"}},
        {3,
         {"ALTER TABLE FOR_ITEM ADD CONSTRAINT FOR_ITEM_GER_EMPRESA_%1_FK FOREIGN KEY (EMPRESA)",
          "REFERENCES GER_EMPRESA (CODIGO);"}},
        {3, {"CREATE INDEX FOR_ITEM_DESCRICAO_%1_I ON FOR_ITEM (DESCRICAO);"}},
        {2,
         {"ALTER TABLE FOR_ITEM ADD CONSTRAINT FOR_ITEM_STATUS_%1_CK CHECK (STATUS IN ('A', "
          "'I'));"}},
        {2, {"ALTER TABLE FOR_ITEM ADD CONSTRAINT FOR_ITEM_%1_PK PRIMARY KEY (CODIGO);"}},
        {1,
         {"CREATE TABLE VEI_TABELA_%1 (", "  CODIGO NUMBER(10,0) NOT NULL,", "  QTD NUMBER(4),",
          "  DESCRICAO VARCHAR2(60),", "  DTA_CADASTRO DATE,", "  OBS CLOB);"}},
        {1, {"ALTER TABLE FOR_ITEM DROP CONSTRAINT FOR_ITEM_STATUS_%1_CK;"}},
        {1, {"ALTER TABLE FOR_ITEM MODIFY DESCRICAO VARCHAR2(120);"}},
        {1, {"{ORACLE}TRY DROP INDEX FOR_ITEM_DESCRICAO_%1_I;"}},
        {1, {"ALTER TABLE FOR_ITEM DROP COLUMN COL_%1;"}},
    };
    return list;
}

QString guid(int n) {
    return QStringLiteral("{GUID_%1-0000-4000-8000-000000000000}").arg(n, 8, 16, QChar(u'0'));
}

// The header directives, then statements in the embedded script's proportions.
QStringList buildScript() {
    QStringList lines = {"//VERSAO_ATUALIZACAO=5.18;", "MAXIMOREGISTROS=0;", "VERSAOBANCO=5.17;",
                         "RELEASEBANCO=0;"};
    QList<const Template*> cycle;
    for (const Template& t : templates())
        for (int i = 0; i < t.weight; ++i) cycle.append(&t);
    for (int n = 0; n < kStatements - 4; ++n) {
        QStringList statement;
        if (n % 300 == 299)
            statement = {"DELETE FROM GER_PARAMETRO WHERE CODIGO = %1;"};
        else if (n % 373 == 372)
            statement = {"DROP CHECK_CONSTRAINT STATUS SCA_KAFKA;"};
        else
            statement = cycle.at(n % cycle.size())->lines;
        for (qsizetype i = 0; i < statement.size(); ++i) {
            QString line = statement.at(i).contains(QStringLiteral("%1")) ? statement.at(i).arg(n)
                                                                          : statement.at(i);
            lines.append(i == 0 ? guid(n) + line : line);
        }
    }
    return lines;
}

long residentKilobytes() {
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLong() * 4 : 0;
}

// One pass over the script as the runner takes it; the number of statements prepared.
int prepareAndTranslate(const qv::dialect::TranslationTarget& target, const QStringList& lines,
                        const qv::PreparationContext& ctx) {
    qv::EmptyCatalog catalog;
    int statements = 0;
    for (int index = 0; index < lines.size(); ++index) {
        const qv::PreparedStatement st = qv::prepareStatement(lines, index, ctx);
        index = st.lastLine;
        ++statements;
        if (!st.taken()) continue;
        const auto translation = qv::dialect::translateStatement(st.text, target, catalog);
        benchmark::DoNotOptimize(translation);
    }
    return statements;
}

void timePasses(benchmark::State& state, const QStringList& lines) {
    const qv::dialect::TranslationTarget target{qv::DatabaseKind(state.range(0)), false};
    qv::PreparationContext ctx;
    ctx.kind = qv::DatabaseKind(state.range(0));
    ctx.oracleVersion = 19.0;

    prepareAndTranslate(target, lines, ctx);  // warm-up, so that growth below is growth per pass
    const long before = residentKilobytes();
    long statements = 0;
    for (auto _ : state) statements += prepareAndTranslate(target, lines, ctx);
    state.counters["statements/s"] =
        benchmark::Counter(double(statements), benchmark::Counter::kIsRate);
    state.counters["statements"] = double(statements) / double(state.iterations());
    state.counters["rss_growth_kB"] = double(residentKilobytes() - before);
}

// A script in the embedded one's proportions, the same on every build.
void BM_PrepareAndTranslate(benchmark::State& state) {
    static const QStringList lines = buildScript();
    timePasses(state, lines);
}

// The script this build carries.
void BM_EmbeddedScript(benchmark::State& state) {
    static const QStringList lines = qv::embeddedScriptLines();
    timePasses(state, lines);
}

// One statement of as many lines as the argument, a long IN list as generated scripts write
// it: the time per line stays flat as the statement grows.
void BM_PrepareLongStatement(benchmark::State& state) {
    QStringList lines = {QStringLiteral("DELETE FROM GER_PARAMETRO WHERE CODIGO IN (")};
    for (int i = 1; i < state.range(0) - 1; ++i) lines << QStringLiteral("  %1,").arg(i);
    lines << QStringLiteral("  0);");
    const qv::PreparationContext ctx;
    for (auto _ : state) benchmark::DoNotOptimize(qv::prepareStatement(lines, 0, ctx));
    state.SetComplexityN(state.range(0));
}

}  // namespace

void everyKind(benchmark::internal::Benchmark* b) {
    b->ArgName("kind");
    for (qv::DatabaseKind kind : {qv::DatabaseKind::Firebird, qv::DatabaseKind::Oracle,
                                  qv::DatabaseKind::Db2, qv::DatabaseKind::SqlServer})
        b->Arg(static_cast<int>(kind));
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_PrepareAndTranslate)->Apply(everyKind);
BENCHMARK(BM_EmbeddedScript)->Apply(everyKind);
BENCHMARK(BM_PrepareLongStatement)
    ->ArgName("lines")
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(100000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

BENCHMARK_MAIN();
