<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="zh_TW">
<context>
    <name>Murvo</name>
    <message>
        <source>設定…</source>
        <translation>設定…</translation>
    </message>
    <message>
        <source>正式郵件</source>
        <translation>フォーマルメール</translation>
    </message>
    <message>
        <source>商務信件格式</source>
        <translation>ビジネスレター形式</translation>
    </message>
    <message>
        <source>隨性聊天</source>
        <translation>カジュアルチャット</translation>
    </message>
    <message>
        <source>口語化輕鬆語氣</source>
        <translation>くだけた口語調</translation>
    </message>
    <message>
        <source>條列筆記</source>
        <translation>箇条書きメモ</translation>
    </message>
    <message>
        <source>條列式重點整理</source>
        <translation>要点を箇条書きに</translation>
    </message>
    <message>
        <source>Vibe Coding</source>
        <translation>Vibe Coding</translation>
    </message>
    <message>
        <source>對 AI 程式助理下指令</source>
        <translation>AI コーディングアシスタントへの指示</translation>
    </message>
    <message>
        <source>翻譯為英文</source>
        <translation>英語に翻訳</translation>
    </message>
    <message>
        <source>自然流暢英文翻譯</source>
        <translation>自然で流暢な英訳</translation>
    </message>
    <message>
        <source>人名</source>
        <translation>人名</translation>
    </message>
    <message>
        <source>品牌 / 產品</source>
        <translation>ブランド / 製品</translation>
    </message>
    <message>
        <source>客戶 / 廠商</source>
        <translation>顧客 / 取引先</translation>
    </message>
    <message>
        <source>技術 / 專業</source>
        <translation>技術 / 専門</translation>
    </message>
    <message>
        <source>地點</source>
        <translation>場所</translation>
    </message>
    <message>
        <source>專案</source>
        <translation>プロジェクト</translation>
    </message>
    <message>
        <source>就緒</source>
        <translation>準備完了</translation>
    </message>
    <message>
        <source>錄音中⋯</source>
        <translation>録音中…</translation>
    </message>
    <message>
        <source>輸入中⋯</source>
        <translation>入力中…</translation>
    </message>
    <message>
        <source>處理中⋯</source>
        <translation>処理中…</translation>
    </message>
    <message>
        <source>錯誤：</source>
        <translation>エラー：</translation>
    </message>
    <message>
        <source>靜音輸入</source>
        <translation>サイレント入力</translation>
    </message>
    <message>
        <source>打開 </source>
        <translation>開く </translation>
    </message>
    <message>
        <source>結束 </source>
        <translation>終了 </translation>
    </message>
    <message>
        <source>檢查更新…</source>
        <translation>アップデートを確認…</translation>
    </message>
    <message>
        <source>⚠️ 快捷鍵暫時失效：</source>
        <translation>⚠️ ショートカット一時無効：</translation>
    </message>
    <message>
        <source>，前往處理</source>
        <translation>、対処する</translation>
    </message>
    <message>
        <source>⚠️ 快捷鍵暫時失效：「</source>
        <translation>⚠️ ショートカット一時無効：「</translation>
    </message>
    <message>
        <source>」占用安全輸入，先 ⌘Q 結束它再試</source>
        <translation>」がセキュア入力を占有しています。終了してから再試行してください</translation>
    </message>
    <message>
        <source>⚠️ 快捷鍵暫時失效：背景 App 占用安全輸入，先 ⌘Q 結束瀏覽器再試</source>
        <translation>⚠️ ショートカット一時無効：バックグラウンドのアプリがセキュア入力を占有しています。ブラウザを終了してから再試行してください</translation>
    </message>
    <message>
        <source>麥克風</source>
        <translation>マイク</translation>
    </message>
    <message>
        <source>錄音需要</source>
        <translation>録音に必要</translation>
    </message>
    <message>
        <source>輔助使用</source>
        <translation>アクセシビリティ</translation>
    </message>
    <message>
        <source>快捷鍵與文字插入需要</source>
        <translation>ショートカットと文字入力に必要</translation>
    </message>
    <message>
        <source>螢幕錄製</source>
        <translation>画面収録</translation>
    </message>
    <message>
        <source>螢幕上下文需要</source>
        <translation>画面コンテキストに必要</translation>
    </message>
    <message>
        <source>部分權限未授予</source>
        <translation>一部の権限が許可されていません</translation>
    </message>
    <message>
        <source>前往設定</source>
        <translation>設定を開く</translation>
    </message>
    <message>
        <source>過去一年共 %1 字</source>
        <translation>過去1年間で %1 文字</translation>
    </message>
    <message>
        <source>字</source>
        <translation>文字</translation>
    </message>
    <message>
        <source>無使用</source>
        <translation>使用なし</translation>
    </message>
    <message>
        <source>帳戶</source>
        <translation>アカウント</translation>
    </message>
    <message>
        <source>帳號</source>
        <translation>アカウント</translation>
    </message>
    <message>
        <source>尚未登入</source>
        <translation>未ログイン</translation>
    </message>
    <message>
        <source>已登入</source>
        <translation>ログイン済み</translation>
    </message>
    <message>
        <source>登入</source>
        <translation>ログイン</translation>
    </message>
    <message>
        <source>登出</source>
        <translation>ログアウト</translation>
    </message>
    <message>
        <source>Murvo 用戶</source>
        <translation>Murvo ユーザー</translation>
    </message>
    <message>
        <source>管理你的登入狀態</source>
        <translation>ログイン状態を管理します</translation>
    </message>
    <message>
        <source>新版本 v%1 下載中…</source>
        <translation>v%1 をダウンロード中…</translation>
    </message>
    <message>
        <source>新版本下載中…</source>
        <translation>新しいバージョンをダウンロード中…</translation>
    </message>
    <message>
        <source>↻ 重新啟動更新到 v%1</source>
        <translation>↻ 再起動して v%1 にアップデート</translation>
    </message>
    <message>
        <source>↻ 重新啟動以完成更新</source>
        <translation>↻ 再起動してアップデートを完了</translation>
    </message>
    <message>
        <source>重新啟動中…</source>
        <translation>再起動中…</translation>
    </message>
    <message>
        <source>正在檢查更新…</source>
        <translation>アップデートを確認中…</translation>
    </message>
    <message>
        <source>更新已就緒</source>
        <translation>アップデートの準備ができました</translation>
    </message>
    <message>
        <source>v%1 已準備好，重新啟動即可完成更新。</source>
        <translation>v%1 の準備ができました。再起動するとアップデートが完了します。</translation>
    </message>
    <message>
        <source>安裝沒有完成，請再試一次。</source>
        <translation>インストールが完了しませんでした。もう一度お試しください。</translation>
    </message>
    <message>
        <source>正在下載更新</source>
        <translation>アップデートをダウンロード中</translation>
    </message>
    <message>
        <source>正在準備更新…</source>
        <translation>アップデートを準備中…</translation>
    </message>
    <message>
        <source>v%1 已準備好安裝，重新啟動即可完成。</source>
        <translation>v%1 をインストールする準備ができました。再起動すると完了します。</translation>
    </message>
    <message>
        <source>已是最新版本</source>
        <translation>最新バージョンです</translation>
    </message>
    <message>
        <source>%1 %2 是目前最新的版本。</source>
        <translation>%1 %2 は最新のバージョンです。</translation>
    </message>
    <message>
        <source>無法檢查更新</source>
        <translation>アップデートを確認できません</translation>
    </message>
    <message>
        <source>無法完成更新</source>
        <translation>アップデートを完了できません</translation>
    </message>
    <message>
        <source>重新啟動</source>
        <translation>再起動</translation>
    </message>
    <message>
        <source>重試</source>
        <translation>再試行</translation>
    </message>
    <message>
        <source>知道了</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>新版本 v%1 已就緒</source>
        <translation>新しいバージョン v%1 の準備ができました</translation>
    </message>
    <message>
        <source>新版本已就緒</source>
        <translation>新しいバージョンの準備ができました</translation>
    </message>
    <message>
        <source>下載完成後，會在你離開電腦時自動重新啟動</source>
        <translation>ダウンロード後、コンピュータから離れている間に自動で再起動します</translation>
    </message>
    <message>
        <source>重新啟動即可完成更新，只需幾秒鐘</source>
        <translation>再起動するとアップデートが完了します（数秒で終わります）</translation>
    </message>
    <message>
        <source>立即重新啟動</source>
        <translation>今すぐ再起動</translation>
    </message>
    <message>
        <source>有新版本可用</source>
        <translation>新しいバージョンがあります</translation>
    </message>
    <message>
        <source>正在準備更新⋯</source>
        <translation>アップデートを準備中⋯</translation>
    </message>
    <message>
        <source>新版本已準備好，重新啟動即可完成更新</source>
        <translation>新しいバージョンの準備ができました。再起動するとアップデートが完了します</translation>
    </message>
    <message>
        <source>目前版本 %1 已不再支援，請更新至 %2 以繼續使用 Murvo Voice。</source>
        <translation>バージョン %1 はサポートが終了しました。Murvo Voice を引き続き使うには %2 にアップデートしてください。</translation>
    </message>
    <message>
        <source>用戶</source>
        <translation>ユーザー</translation>
    </message>
    <message>
        <source>登入 / 註冊</source>
        <translation>ログイン / 登録</translation>
    </message>
    <message>
        <source>早安</source>
        <translation>おはようございます</translation>
    </message>
    <message>
        <source>午安</source>
        <translation>こんにちは</translation>
    </message>
    <message>
        <source>晚安</source>
        <translation>こんばんは</translation>
    </message>
    <message>
        <source>早安，%1</source>
        <translation>おはようございます、%1 さん</translation>
    </message>
    <message>
        <source>午安，%1</source>
        <translation>こんにちは、%1 さん</translation>
    </message>
    <message>
        <source>晚安，%1</source>
        <translation>こんばんは、%1 さん</translation>
    </message>
    <message>
        <source>按一下</source>
        <translation>ショートカット</translation>
    </message>
    <message>
        <source>開始和停止口述，或按住說話、放開出字</source>
        <translation>を押して口述を開始・停止、または長押しで話して離すと入力</translation>
    </message>
    <message>
        <source>使用統計</source>
        <translation>使用状況</translation>
    </message>
    <message>
        <source>使用活動</source>
        <translation>アクティビティ</translation>
    </message>
    <message>
        <source>總口述時間</source>
        <translation>総口述時間</translation>
    </message>
    <message>
        <source>口述字數</source>
        <translation>口述文字数</translation>
    </message>
    <message>
        <source>節省時間</source>
        <translation>節約時間</translation>
    </message>
    <message>
        <source>平均口述速度</source>
        <translation>平均口述速度</translation>
    </message>
    <message>
        <source>統計自 %1 起算</source>
        <translation>%1 から集計</translation>
    </message>
    <message>
        <source>選擇能夠捕捉您聲音的麥克風。如果音量條沒有移動，請嘗試其他麥克風。</source>
        <translation>声を拾えるマイクを選んでください。レベルバーが動かない場合は、別のマイクをお試しください。</translation>
    </message>
    <message>
        <source>自動檢測</source>
        <translation>自動検出</translation>
    </message>
    <message>
        <source>使用系統預設麥克風</source>
        <translation>システムのデフォルトマイクを使用</translation>
    </message>
    <message>
        <source>裝置未連線</source>
        <translation>未接続</translation>
    </message>
    <message>
        <source>內建麥克風</source>
        <translation>内蔵マイク</translation>
    </message>
    <message>
        <source>藍牙麥克風</source>
        <translation>Bluetooth マイク</translation>
    </message>
    <message>
        <source>外部麥克風</source>
        <translation>外部マイク</translation>
    </message>
</context>
</TS>
