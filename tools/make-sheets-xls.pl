#!/usr/bin/perl
# The .xls half of tools/make-sheets.py: reads its JSON description of workbooks
# on stdin and writes them as BIFF8 files. Needs Spreadsheet::WriteExcel
# (Debian: libspreadsheet-writeexcel-perl), which only this generator uses.
use strict;
use warnings;
use JSON::PP;
use Spreadsheet::WriteExcel;

local $/;
my $jobs = JSON::PP->new->utf8->decode(<STDIN>);
for my $job (@$jobs) {
    my $wb = Spreadsheet::WriteExcel->new($job->{path}) or die "cannot write $job->{path}";
    my $bold = $wb->add_format(bold => 1);
    my $date = $wb->add_format(num_format => 'yyyy-mm-dd');
    for my $sheet (@{$job->{sheets}}) {
        my $ws = $wb->add_worksheet($sheet->{name});
        my @rows = @{$sheet->{rows}};
        for my $r (0 .. $#rows) {
            my @cells = @{$rows[$r]};
            for my $c (0 .. $#cells) {
                my $v = $cells[$c];
                next unless defined $v;
                my $fmt = ($job->{bold} && $r == 0) ? $bold : undef;
                if (exists $v->{text}) {
                    $ws->write_string($r, $c, $v->{text}, $fmt);
                } elsif (exists $v->{number}) {
                    $ws->write_number($r, $c, $v->{number}, $fmt);
                } else {
                    $ws->write_date_time($r, $c, $v->{date} . 'T', $date);
                }
            }
        }
        if ($job->{widths}) {
            for my $c (0 .. $#{$rows[0]}) {
                my $w = 0;
                for my $row (@rows) {
                    my $v = $row->[$c];
                    next unless defined $v && exists $v->{text};
                    my $len = 0;
                    $len += ord($_) > 0x2E80 ? 2 : 1 for split //, $v->{text};
                    $w = $len if $len > $w;
                }
                $ws->set_column($c, $c, $w + 4 > 12 ? $w + 4 : 12);
            }
        }
    }
    $wb->close() or die "cannot close $job->{path}";
}
