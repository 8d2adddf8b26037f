#include "history/shop_schema.h"

namespace morvel::history::shop_schema {

namespace {

// Layout 2. One row per job, as the workstations' histories hold it (the settings compressed,
// the differences as JSON), with who sent it and when. `change` numbers the rows' changes (a new
// job, a new deleted mark) in the order their transactions commit: every writer locks the table
// against the others before it draws numbers, so a workstation that has read up to a number has
// seen every change below it. `changed_by` is the workstation of the last change, which the
// workstation itself need not read back.
const std::vector<const char*> kCurrent = {
    "CREATE SCHEMA morvel",
    "CREATE TABLE morvel.shop ("
    " version integer NOT NULL,"
    " server_id uuid NOT NULL,"
    " created_at timestamptz NOT NULL DEFAULT now())",
    "CREATE SEQUENCE morvel.job_changes",
    "CREATE TABLE morvel.jobs ("
    " uuid uuid PRIMARY KEY,"
    " kind text NOT NULL,"
    " outcome text NOT NULL,"
    " message text NOT NULL DEFAULT '',"
    " started_at timestamptz NOT NULL,"
    " ended_at timestamptz,"
    " port text NOT NULL DEFAULT '',"
    " adapter text NOT NULL DEFAULT '',"
    " adapter_serial text NOT NULL DEFAULT '',"
    " tool text NOT NULL,"
    " tool_version text NOT NULL,"
    " host text NOT NULL,"
    " user_name text NOT NULL,"
    " file_name text NOT NULL DEFAULT '',"
    " first_name text NOT NULL DEFAULT '',"
    " first_number text NOT NULL DEFAULT '',"
    " batch_id text,"
    " batch_row integer,"
    " batch_meta text,"
    " sent bytea,"
    " read_back bytea,"
    " differences text NOT NULL DEFAULT '[]',"
    " deleted_at timestamptz,"
    " uploaded_by uuid NOT NULL,"
    " uploaded_at timestamptz NOT NULL DEFAULT now(),"
    " changed_by uuid NOT NULL,"
    " change bigint NOT NULL DEFAULT nextval('morvel.job_changes'))",
    "CREATE UNIQUE INDEX jobs_by_change ON morvel.jobs (change)",
    "CREATE INDEX jobs_by_start ON morvel.jobs (started_at)",
};

// From layout 1, in which the jobs travelled without their deleted marks: the mark, and the
// workstation of a row's last change (until now, the one that sent it).
const std::vector<const char*> kFrom1 = {
    "ALTER TABLE morvel.jobs ADD COLUMN deleted_at timestamptz",
    "ALTER TABLE morvel.jobs ADD COLUMN changed_by uuid",
    "UPDATE morvel.jobs SET changed_by = uploaded_by",
    "ALTER TABLE morvel.jobs ALTER COLUMN changed_by SET NOT NULL",
};

const std::vector<const char*> kNone;

} // namespace

const std::vector<const char*>& Create()
{
    return kCurrent;
}

const std::vector<const char*>& StepFrom(int version)
{
    return version == 1 ? kFrom1 : kNone;
}

} // namespace morvel::history::shop_schema
